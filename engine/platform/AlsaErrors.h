#pragma once

// The ALSA library, which SDL's sound driver loads, prints its errors on
// standard error itself: two dozen lines on a machine without a sound card.
// The program says what matters in its own words instead.

// Loads the library, when it is there, and gives it an error handler that
// prints nothing; it stays loaded, so SDL's driver finds it so. Call before
// SDL's sound starts.
void QuietAlsaErrors();
