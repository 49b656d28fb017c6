// Sine, cosine and tangent of a double in radians, by the engine's own
// argument reduction and polynomials, the same on the x87 unit and in SSE2.
#pragma once

// Within one unit in the last place of the exact value for every finite x,
// whatever the x87 precision control. A NaN gives itself (quiet); an
// infinity gives the positive quiet NaN for sine and cosine and the negative
// one (the x87's indefinite) for tangent.
double Sine(double x);
double Cosine(double x);
double Tangent(double x);
