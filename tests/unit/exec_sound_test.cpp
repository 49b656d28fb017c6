// The sound elements run as compiled programs on the fake wave device:
// sound_play's operands and defaults, stopping, pausing, positions, the
// state values, the values that read, convert and build sounds, and a
// compressed sound whose format header is damaged field by field.
#include <math.h>
#include <string>
#include "expression_fixture.h"
#include "fake_wave_device.h"
#include "sound_setup.h"

namespace {

std::string Zeros(int bytes) { return std::string(2 * bytes, '0'); }

// beep: 4 samples; slow: one second of a tone; st: 8-bit stereo at 11025 Hz;
// mp3: an MPEG layer-3 header (16000 bytes per second) and 1600 data bytes;
// adp: a compressed sound the test gives (PlainAdp by default); mu: two
// mu-law bytes. A variable holds the entry of its constant: out has one of
// its own.
const std::string SoundProgram = R"(
sound beep rate=22050 bits=16 channels=1 format=1
  samples 1000 2000 3000 4000
sound slow rate=22050 bits=16 channels=1 format=1
  tone 441 1
sound st rate=11025 bits=8 channels=2 format=1
  samples 1 2 3 4 5 6
sound mp3 rate=44100 bits=0 channels=1 format=85
  bytes 5500010044ac0000803e000001000000 0c00010002000000a10101007105
  bytes )" + Zeros(1600) + R"(
%ADP%
sound mu rate=8000 bits=8 channels=1 format=7
  bytes 07000100401f0000401f000001000800 0000 ff80
sound spare
  samples 0
global
  main: function -> main_def
  r: real = 0
  b: logic = false
  w: sound = beep
  ws: sound = slow
  wt: sound = st
  wm: sound = mp3
  wa: sound = adp
  wu: sound = mu
  out: sound = spare
local
  main_def: function -> main_body
program
  main_body: function
%CMD%
)";

// The constant adp unless a test gives its own: a header without its
// ADPCM fields and 11025 data bytes, enough for its length.
const std::string PlainAdp = "sound adp rate=22050 bits=4 channels=1 format=2\n"
                             "  bytes 0200010022560000232b00000001 04000000\n"
                             "  bytes " + Zeros(11025);

// The wait element runs one tick of the wave output.
void TickOnWait() { ServiceWaveOutput(); }

class ExecSound : public ProgramTest {
 public:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallFakeWave();
  }
  void TearDown() override {
    RemoveFakeWave();
    ProgramTest::TearDown();
  }
  // Runs main with the commands (nested items); false when it does not compile.
  bool RunCommands(const std::string& commands) {
    RemoveFakeWave();
    ProgramTest::SetUp();
    InstallFakeWave();
    Fake.OnWait = TickOnWait;
    std::string source = SoundProgram;
    source.replace(source.find("%ADP%"), 5, Adp);
    source.replace(source.find("%CMD%"), 5, ExpressionLines(commands, 2));
    if (!LoadTestProgram(source) || !CompileProgram()) return false;
    Run();
    return true;
  }
  static int32_t Entry(int item) { return GlobalItemLinks[item].Storage; }
  static double R() { return Numbers[Entry(1)]; }
  static uint8_t B() { return Logics[Entry(2)]; }
  static const SoundData* Var(int item) { return Sounds[Entry(item)].Held(); }
  static const SoundData* Out() { return Var(9); }
  std::string Adp = PlainAdp;
};

const int W = 3, WS = 4;

TEST_F(ExecSound, PlayTakesItsOperandsInOrderWithTheirDefaults) {
  ASSERT_TRUE(RunCommands("(sound_play (sound_play_sound (@ws)))"));
  const MixerChannel& c = MixerChannels[0];
  EXPECT_EQ(Var(WS), c.Sound.Held());
  EXPECT_EQ(Var(WS), CurrentSound.Held());
  EXPECT_EQ(1, c.Loops);
  EXPECT_EQ(0.8, c.LeftGain);
  EXPECT_EQ(0.8, c.RightGain);
  EXPECT_EQ(2, c.Step);
  EXPECT_EQ(0, c.Offset);

  ASSERT_TRUE(RunCommands(
      "(sound_play (sound_play_loop (num 0)) (sound_play_speed (num 0.5)) (sound_play_balance (num 2))"
      " (sound_play_volume (num 0.5)) (sound_play_sound (@ws)))"));
  EXPECT_DOUBLE_EQ(0.2, c.LeftGain);
  EXPECT_DOUBLE_EQ(0.5, c.RightGain);
  EXPECT_EQ(1, c.Step);
  EXPECT_DOUBLE_EQ(12, c.Offset);  // (1 - 0.4) x 1 x 20
  EXPECT_EQ(EndlessLoops, c.Loops);
}

// The restart flag decides whether a playing sound starts over or keeps its
// place and only takes the new volume.
TEST_F(ExecSound, PlayAgainRestartsOrRetunes) {
  for (bool restart : {true, false}) {
    std::string commands = std::string("(sound_play (sound_play_sound (@ws))) (wait (num 1)) ") +
                           "(sound_play (sound_play_sound (@ws)) (sound_play_volume (num 1.25)) (sound_play_stop (" +
                           (restart ? "true" : "false") + "))) (@r (sound_position))";
    ASSERT_TRUE(RunCommands(commands));
    EXPECT_DOUBLE_EQ(restart ? 0 : 3 * 4096 * 2 / 44100.0, R()) << restart;
    EXPECT_EQ(1, MixerChannels[0].LeftGain) << restart;
    EXPECT_EQ(1, ActiveChannelCount) << restart;
  }
}

TEST_F(ExecSound, StopPauseAndTheStateValues) {
  const std::string slow = "(sound_play (sound_play_sound (@ws))) ";
  struct Case {
    const char* Name;
    std::string Commands;
    int Playing, SlowPlaying, Paused, Busy;
  } cases[] = {
      {"nothing played", "", 0, 0, 0, 0},
      {"one sound", slow, 1, 1, 0, 1},
      {"another sound plays", "(sound_play (sound_play_sound (@w)))", 1, 0, 0, 1},
      {"stopped", slow + "(sound_play (sound_play_sound (@w))) (sound_stop (@ws))", 1, 0, 0, 1},
      {"all stopped", slow + "(sound_play (sound_play_sound (@w))) (sound_stop)", 0, 0, 0, 0},
      {"paused", slow + "(sound_pause (true))", 1, 1, 1, 1},
      {"paused by toggle", slow + "(sound_pause)", 1, 1, 1, 1},
      {"toggled twice", slow + "(sound_pause) (sound_pause)", 1, 1, 0, 1},
      {"resumed", slow + "(sound_pause (true)) (sound_pause (false))", 1, 1, 0, 1},
      {"a compressed sound plays alone", slow + "(sound_play (sound_play_sound (@wm)))", 1, 0, 0, 0},
      {"stopping the solo sound", "(sound_play (sound_play_sound (@wm))) (sound_stop (@wm))", 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(RunCommands(k.Commands + " (@b (sound_playing))")) << k.Name;
    EXPECT_EQ(k.Playing, B()) << k.Name;
    ASSERT_TRUE(RunCommands(k.Commands + " (@b (sound_playing (@ws)))")) << k.Name;
    EXPECT_EQ(k.SlowPlaying, B()) << k.Name;
    ASSERT_TRUE(RunCommands(k.Commands + " (@b (sound_pause))")) << k.Name;
    EXPECT_EQ(k.Paused, B()) << k.Name;
    EXPECT_EQ(k.Busy, ActiveChannelCount) << k.Name;
  }
  ASSERT_TRUE(RunCommands("(sound_play (sound_play_sound (@wm))) (@b (sound_playing (@wm)))"));
  EXPECT_EQ(1, B());
}

TEST_F(ExecSound, PositionInSeconds) {
  struct Case {
    std::string Commands;
    double Expected;
  } cases[] = {
      {"", 0},
      {"(sound_play (sound_play_sound (@ws))) (sound_position (num 0.25))", 0.25},
      {"(sound_play (sound_play_sound (@ws))) (sound_position (num 7))", 1},
      {"(sound_play (sound_play_sound (@ws))) (sound_position (num 0.5)) (sound_position (num -1))", 0},
      {"(sound_position (num 0.5))", 0},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(RunCommands(k.Commands + " (@r (sound_position))")) << k.Commands;
    EXPECT_DOUBLE_EQ(k.Expected, R()) << k.Commands;
  }
}

TEST_F(ExecSound, FormAndLength) {
  struct Case {
    std::string Expression;
    double Expected;
  } cases[] = {
      {"(sound_bits (@w))", 16},          {"(sound_bits (@wt))", 8},           {"(sound_rate (@wt))", 11025},
      {"(sound_length (@w))", 8 / 44100.0}, {"(sound_length (@wt))", 6 / 22050.0}, {"(sound_length (@wu))", 2 / 8000.0},
      // Compressed: the header's bytes per second (tags 80 to 95), else 4 bits a sample.
      {"(sound_length (@wm))", 0.1},        {"(sound_length (@wa))", 1},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(RunCommands("(@r " + k.Expression + ")")) << k.Expression;
    EXPECT_DOUBLE_EQ(k.Expected, R()) << k.Expression;
  }
  ASSERT_TRUE(RunCommands("(@b (sound_stereo (@wt)))"));
  EXPECT_EQ(1, B());
  ASSERT_TRUE(RunCommands("(@b (sound_stereo (@w)))"));
  EXPECT_EQ(0, B());
}

std::string Form(const SoundData* r) {
  return std::to_string(r->BitsPerSample) + " bits, " + std::to_string(r->Channels) + " ch, " +
         std::to_string(r->SamplesPerSec) + " Hz, tag " + std::to_string(r->FormatTag) + ", " +
         std::to_string(r->Size) + " bytes";
}

TEST_F(ExecSound, ConversionsAndNewSounds) {
  struct Case {
    std::string Expression;
    const char* Expected;
  } cases[] = {
      {"(sound_conv_8bit (@w))", "8 bits, 1 ch, 22050 Hz, tag 1, 4 bytes"},
      {"(sound_conv_16bit (@wt))", "16 bits, 2 ch, 11025 Hz, tag 1, 12 bytes"},
      {"(sound_conv_stereo (@w))", "16 bits, 2 ch, 22050 Hz, tag 1, 16 bytes"},
      {"(sound_conv_mono (@wt))", "8 bits, 1 ch, 11025 Hz, tag 1, 3 bytes"},
      {"(sound_conv_11025 (@w))", "16 bits, 1 ch, 11025 Hz, tag 1, 4 bytes"},
      {"(sound_conv_22050 (@wt))", "8 bits, 2 ch, 22050 Hz, tag 1, 12 bytes"},
      {"(sound_conv_44100 (@w))", "16 bits, 1 ch, 44100 Hz, tag 1, 16 bytes"},
      {"(sound_conv_pcm (@wu))", "16 bits, 1 ch, 8000 Hz, tag 1, 4 bytes"},
      {"(sound_distinct (@w))", "16 bits, 1 ch, 22050 Hz, tag 1, 8 bytes"},
      {"(sound_join (@w) (@w) (@w))", "16 bits, 1 ch, 22050 Hz, tag 1, 24 bytes"},
      {"(sound_join (@w) (@wt))", "16 bits, 2 ch, 22050 Hz, tag 1, 40 bytes"},
      {"(sound_speed (sound_speed_sound (@ws)) (sound_speed_factor (num 2)))", "16 bits, 1 ch, 22050 Hz, tag 1, 22050 bytes"},
      {"(sound_speed (sound_speed_sound (@w)))", "16 bits, 1 ch, 22050 Hz, tag 1, 8 bytes"},
      {"(sound_tone (sound_tone_freq (num 1000)) (sound_tone_length (num 0.5)))", "16 bits, 1 ch, 22050 Hz, tag 1, 22050 bytes"},
      {"(sound_tone)", "16 bits, 1 ch, 22050 Hz, tag 1, 44100 bytes"},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(RunCommands("(@out " + k.Expression + ")")) << k.Expression;
    EXPECT_EQ(k.Expected, Form(Out())) << k.Expression;
  }
  // The join of one sound is that sound; a distinct copy has a record of its own.
  ASSERT_TRUE(RunCommands("(@out (sound_join (@w)))"));
  EXPECT_EQ(Var(W), Out());
  ASSERT_TRUE(RunCommands("(@out (sound_distinct (@w)))"));
  EXPECT_NE(Var(W), Out());
  EXPECT_EQ(Var(W)->Data, Out()->Data);  // image data is not copied
}

// Two copies of one sound share a channel; a distinct copy plays beside it.
TEST_F(ExecSound, ADistinctCopyPlaysOnItsOwnChannel) {
  ASSERT_TRUE(RunCommands("(@out (@w)) (sound_play (sound_play_sound (@w))) (sound_play (sound_play_sound (@out)))"));
  EXPECT_EQ(1, ActiveChannelCount);
  ASSERT_TRUE(RunCommands(
      "(@out (sound_distinct (@w))) (sound_play (sound_play_sound (@w))) (sound_play (sound_play_sound (@out)))"));
  EXPECT_EQ(2, ActiveChannelCount);
}

// --- Damaged format headers -----------------------------------------------

typedef std::vector<uint8_t> Bytes;

// 260 blocks: predictors 0 to 6 in turn, varied deltas and start samples,
// nibbles from a fixed sequence. More than 65535 bytes, so a header whose
// extra size is all ones still fits the data.
Bytes AdpcmBlocks() {
  Bytes d;
  uint32_t x = 12345;
  for (int k = 0; k < 260; k++) {
    int delta = 16 + 37 * k, s1 = 300 * k - 20000, s2 = 12000 - 90 * k;
    for (int v : {k % 7, delta & 255, delta >> 8, s1 & 255, (s1 >> 8) & 255, s2 & 255, (s2 >> 8) & 255})
      d.push_back((uint8_t)v);
    for (int i = 7; i < 256; i++) {
      x = x * 1103515245 + 12345;
      d.push_back((uint8_t)(x >> 16));
    }
  }
  return d;
}

std::string AdpSound(const Bytes& format, const Bytes& data) {
  static const char* digits = "0123456789abcdef";
  std::string s = "sound adp rate=22050 bits=4 channels=1 format=2\n  bytes ";
  for (uint8_t b : format) s += std::string{digits[b >> 4], digits[b & 15]};
  for (size_t i = 0; i < data.size(); i++) {
    if (i % 1024 == 0) s += "\n  bytes ";
    s += std::string{digits[data[i] >> 4], digits[data[i] & 15]};
  }
  return s;
}

uint32_t Checksum(const SoundData* r) {
  uint32_t h = 2166136261u;  // 32-bit FNV-1a
  for (int32_t i = 0; i < r->Size; i++) h = (h ^ r->Data[i]) * 16777619u;
  return h;
}

// Each field of a compressed sound's format header at 0, 1 and all ones, as
// a damaged image holds it: the sound is measured, converted through the
// system's codec, played alone on the device and moved. A header the codecs
// cannot take leaves the sound unconverted and silent; one they can take
// converts to the bytes the engine gave before headers were checked (the
// checksums were taken from that engine; block align 0 and samples per
// block 0 ended it with a division by zero inside the codec).
TEST_F(ExecSound, DamagedFormatHeadersNeverReachACodec) {
  const uint32_t Whole = 0xfaed0fec;  // the 260 blocks of the undamaged sound
  // Converted, its bytes not compared: a header of 65553 bytes leaves data
  // that starts inside a block, so a block's predictor byte lies beyond the
  // seven coefficient pairs, and the system's codec then ends the conversion
  // with 16 bytes whose values vary from run to run.
  const uint32_t Unchecked = 1;
  // The undamaged header, then each field at 0, 1 and all ones.
  struct Field {
    const char* Name;
    int Offset, Width;
    uint32_t Converted[3];  // checksum of the PCM bytes; 0: not converted, not played
  } fields[] = {
      {"format tag", 0, 2, {0, 0, 0}},
      {"channels", 2, 2, {0, Whole, 0}},
      {"samples per second", 4, 4, {0, Whole, Whole}},
      {"bytes per second", 8, 4, {Whole, Whole, Whole}},
      // All ones: one block of 65535 bytes and 500 samples.
      {"block align", 12, 2, {0, 0, 0x70d0ffbe}},
      {"bits", 14, 2, {0, 0, 0}},
      {"extra size", 16, 2, {0, 0, Unchecked}},
      {"samples per block", 18, 2, {0, 0, 0}},
      {"coefficients", 20, 2, {0, 0, 0}},
  };
  struct Case {
    std::string Name;
    Bytes Format;
    uint32_t Converted;
  };
  std::vector<Case> cases = {{"undamaged", MsAdpcmFormat(1, 256, 500), Whole}};
  for (const Field& f : fields) {
    uint32_t values[3] = {0, 1, f.Width == 2 ? 0xFFFFu : 0xFFFFFFFFu};
    for (int v = 0; v < 3; v++) {
      Bytes format = MsAdpcmFormat(1, 256, 500);
      for (int i = 0; i < f.Width; i++) format[f.Offset + i] = (uint8_t)(values[v] >> 8 * i);
      cases.push_back({std::string(f.Name) + " " + std::to_string(values[v]), format, f.Converted[v]});
    }
  }
  Bytes data = AdpcmBlocks();
  for (const Case& k : cases) {
    const std::string& name = k.Name;
    Adp = AdpSound(k.Format, data);
    ASSERT_TRUE(RunCommands("(@r (sound_length (@wa))) (@out (sound_conv_pcm (@wa)))"
                            " (sound_play (sound_play_sound (@wa))) (wait (num 0.06)) (sound_position (num 0.5))"
                            " (@b (sound_playing (@wa)))"))
        << name;
    const SoundData* a = Var(7);
    // The length comes from the sound's record: its bytes after the header
    // at 22050 four-bit samples a second.
    int32_t samplesBytes = (int32_t)(k.Format.size() + data.size()) - a->FormatHeaderSize;
    EXPECT_DOUBLE_EQ(samplesBytes / 11025.0, R()) << name;
    if (!k.Converted) {
      EXPECT_EQ(a, Out()) << name;
      EXPECT_EQ(0, FakeWave.Opens) << name;
      EXPECT_EQ(0, B()) << name;
      continue;
    }
    EXPECT_EQ(PcmFormatTag, Out()->FormatTag) << name;
    if (k.Converted != Unchecked) {
      EXPECT_EQ(k.Converted, Checksum(Out())) << name;
    }
    // The device takes the sound's own header; the move reopens it at a
    // whole block.
    EXPECT_EQ(Bytes(a->Data, a->Data + a->FormatHeaderSize), FakeWave.OpenFormat) << name;
    EXPECT_EQ(2, FakeWave.Opens) << name;
    EXPECT_EQ(0, (samplesBytes - SoloBytesLeft) % (k.Format[12] | k.Format[13] << 8)) << name;
    EXPECT_EQ(1, B()) << name;
  }
}
}  // namespace
