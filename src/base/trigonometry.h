// Sine, cosine and tangent of a double in radians, by the engine's own
// argument reduction and polynomials, computed in SSE2 doubles in every
// build: the same bits on the host as in the engine.
#pragma once

// Within one unit in the last place of the exact value for every finite x,
// whatever the x87 precision control (which SSE2 does not read). A NaN gives
// itself (quiet); an infinity gives the positive quiet NaN for sine and
// cosine and the negative one (the x87's indefinite) for tangent.
double Sine(double x);
double Cosine(double x);
double Tangent(double x);
