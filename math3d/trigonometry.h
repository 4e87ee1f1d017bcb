#pragma once
// Sine, cosine and arctangent of a float, each giving the float that the
// original arithmetic gives: the double-precision function's correctly
// rounded result, rounded to float. Computed here in plain IEEE double
// arithmetic rather than taken from the C library, whose results differ
// from one platform to the next, so that every build turns and bounces
// alike. Not a number in gives not a number out; the sine and arctangent
// of -0 are -0.
namespace qrk {

float Sin(float x);
float Cos(float x);
float ArcTan(float x);

}  // namespace qrk
