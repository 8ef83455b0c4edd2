# The libraries every Linux desktop the player runs on has, by their file
# names: the C library and its loader, the C++ runtime, the OpenGL dispatch
# (the system's driver behind it), X11 and xcb, ALSA and PulseAudio. The
# Linux player package carries every other library the player needs; what
# these need themselves is the desktop's.
set(TES_DESKTOP_BASE_LIBRARIES
    "^ld-linux-x86-64\\.so\\.2$"
    "^lib(c|m|dl|pthread|rt|resolv|util|anl|mvec)\\.so\\.[0-9]+$"
    "^libstdc\\+\\+\\.so\\.6$"
    "^libgcc_s\\.so\\.1$"
    "^lib(GL|EGL|GLX|OpenGL|GLdispatch|GLESv1_CM|GLESv2)\\.so\\.[0-9.]+$"
    "^lib(GLX|EGL)_[A-Za-z0-9]+\\.so\\.[0-9]+$"
    "^libX[A-Za-z0-9_-]*\\.so\\.[0-9.]+$"
    "^libxcb[A-Za-z0-9_-]*\\.so\\.[0-9.]+$"
    "^libasound\\.so\\.2$"
    "^libpulse[A-Za-z0-9_-]*\\.so\\.[0-9.]+$")
