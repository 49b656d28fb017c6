// Sine, cosine, tangent and cotangent of a double in radians, by the
// engine's own argument reduction, table and polynomials, computed in SSE2
// doubles in every build: the same bits on the host as in the engine.
#pragma once

// For every finite x, sine and cosine within 0.52 ulp of the exact value and
// tangent within 0.54 (trigonometry.cpp argues the bounds), whatever the x87
// precision control (which SSE2 does not read). A NaN gives itself (quiet);
// an infinity gives the positive quiet NaN for sine and cosine and the
// negative one (the x87's indefinite) for tangent.
double Sine(double x);
double Cosine(double x);
double Tangent(double x);

// 1 / tan x, the quotient rounded to a double from the x87's precision (as
// the engine computes): an infinity where tan x is 0; a NaN gives itself, an
// infinity the negative NaN. It takes tangent's error, doubled where 1/tan
// has the larger ulp: within 1.57 ulp of the exact value.
double Cotangent(double x);
