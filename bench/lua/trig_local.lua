-- s = s + sin(i * m) + cos(i * m), i = i + 1 on locals, N times, with
-- math.sin and math.cos held in locals. Prints the integer part of 1000 s
-- plus 2^31, as the engine's program returns it.
local sin, cos = math.sin, math.cos
local function loop(n, m)
  local s, i = 0.0, 0.0
  while i < n do
    s = s + sin(i * m) + cos(i * m)
    i = i + 1
  end
  return s
end
local s = loop(tonumber(arg[1]), tonumber(arg[2])) * 1000
print((s < 0 and math.ceil(s) or math.floor(s)) + 2147483648)
