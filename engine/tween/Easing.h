#pragma once

// The 33 easing functions and their index. Scripts, action parts, savegames
// and text effects name an easing by its index (3 x family + kind, kinds In,
// Out, InOut; families Back, Bounce, Circ, Cubic, Elastic, Linear, None, Quad,
// Quart, Quint, Sine), so the order below is a stored format: never reorder.
// The functions are pure, take a normalised time (nominally 0 to 1) and do not
// clamp it; several leave 0..1 on the way.

using EasingFunction = double (*)(double t);

constexpr int kEasingCount = 33;
constexpr int kEaseLinearInOutIndex = 17;

double EaseBackIn(double t);
double EaseBackOut(double t);
double EaseBackInOut(double t);
double EaseBounceIn(double t);
double EaseBounceOut(double t);
double EaseBounceInOut(double t);
double EaseCircIn(double t);
double EaseCircOut(double t);
double EaseCircInOut(double t);
double EaseCubicIn(double t);
double EaseCubicOut(double t);
double EaseCubicInOut(double t);
double EaseElasticIn(double t);
double EaseElasticOut(double t);
double EaseElasticInOut(double t);
double EaseLinearIn(double t);
double EaseLinearOut(double t);
double EaseLinearInOut(double t);
double EaseNoneIn(double t);
double EaseNoneOut(double t);
double EaseNoneInOut(double t);
double EaseQuadIn(double t);
double EaseQuadOut(double t);
double EaseQuadInOut(double t);
double EaseQuartIn(double t);
double EaseQuartOut(double t);
double EaseQuartInOut(double t);
double EaseQuintIn(double t);
double EaseQuintOut(double t);
double EaseQuintInOut(double t);
double EaseSineIn(double t);
double EaseSineOut(double t);
double EaseSineInOut(double t);

// The function of an index; any index outside 0..32 gives EaseLinearInOut.
// Every index read from a script, an action part, a savegame or a text
// effect goes through here.
EasingFunction EaseByIndex(int index);

// The index of a function of the table, or 0 for any other function.
int EasingIndexOf(EasingFunction ease);
