#!/usr/bin/env bash
# The one list of Debian packages Kestrova needs to build, run and test.
# Later features add their packages here and nowhere else.

KESTROVA_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools
  libxcb1-dev libx11-dev libx11-xcb-dev libxcb-ewmh-dev libxcb-xfixes0-dev
  libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the pointer anywhere on the desktop: XInput 2 raw motion
  libxcb-xinput-dev
)

KESTROVA_RUN_PACKAGES=(
  qt6-qpa-plugins libqt6svg6 fonts-dejavu-core xdg-utils dbus
)

# Display tests: a virtual X server, a window manager, input and screenshots.
KESTROVA_TEST_PACKAGES=(
  xvfb xauth openbox xdotool x11-utils imagemagick
  # hot keys: layouts to switch to (setxkbmap) and the keyboard descriptions
  x11-xkb-utils xkb-data
)

# Speech: the user's idle time (the X screen-saver extension).
KESTROVA_BUILD_PACKAGES+=(libxcb-screensaver0-dev)
# Speech bubbles: a rounded face with Cyrillic (DejaVu Sans stands in without it).
KESTROVA_RUN_PACKAGES+=(fonts-comfortaa)
# Calendar service: events and to-dos in iCalendar files.
KESTROVA_BUILD_PACKAGES+=(libical-dev)
KESTROVA_RUN_PACKAGES+=(libical3)
# System watchers: the sound server's outputs, volume and mute (libpulse, served by PipeWire
# too); tests run a private PulseAudio with null sinks and put a window in full screen.
# libpulse is opened on first use, not linked, so dpkg-shlibdeps cannot find it: named here.
KESTROVA_BUILD_PACKAGES+=(libpulse-dev)
KESTROVA_RUN_PACKAGES+=(libpulse0)
KESTROVA_TEST_PACKAGES+=(pulseaudio pulseaudio-utils wmctrl)
# Packaging: dpkg-shlibdeps finds the libraries the .deb depends on; the desktop
# entry is checked with desktop-file-validate.
KESTROVA_BUILD_PACKAGES+=(dpkg-dev desktop-file-utils)
# Fuzzing (scripts/fuzz.sh): clang with libFuzzer and its sanitizer runtimes.
KESTROVA_TEST_PACKAGES+=(clang libclang-rt-dev)
# Shelf: PDF thumbnails (poppler-qt6), archives of shelf files (zip); the
# archive tests list what went in (unzip).
KESTROVA_BUILD_PACKAGES+=(libpoppler-qt6-dev)
KESTROVA_RUN_PACKAGES+=(zip libpoppler-qt6-3)
KESTROVA_TEST_PACKAGES+=(unzip)
# The desktop's window list: the owner of a window without _NET_WM_PID (X-Resource);
# the window list's display test opens xterms.
KESTROVA_BUILD_PACKAGES+=(libxcb-res0-dev)
KESTROVA_TEST_PACKAGES+=(xterm)
# Mini-games: the keys' signs on the result card (⎵ is in DejaVu Math TeX Gyre);
# the display test opens the games from the status item in an XEmbed tray.
KESTROVA_RUN_PACKAGES+=(fonts-dejavu-extra)
KESTROVA_TEST_PACKAGES+=(trayer)
# Desktop effects: their display test runs a compositing manager, so the
# overlays' clear parts show the desktop and their fades can be seen.
KESTROVA_TEST_PACKAGES+=(picom)
# The display tests' blue desktop as a root pixmap, which a compositor shows too.
KESTROVA_TEST_PACKAGES+=(hsetroot)
# Desktops without a compositing manager: the overlays take their shape from
# what they draw (X Shape).
KESTROVA_BUILD_PACKAGES+=(libxcb-shape0-dev)
# Clipboard history: the synthetic paste (XTest), pictures copied in any format
# Qt reads (JPEG, WebP, TIFF…), and the display test's clipboard owner.
KESTROVA_BUILD_PACKAGES+=(libxcb-xtest0-dev)
KESTROVA_RUN_PACKAGES+=(qt6-image-formats-plugins)
KESTROVA_TEST_PACKAGES+=(xclip)
# Shelf image and PDF jobs (the worker program kestrova-shelf-jobs): HEIC through
# libheif, subject masks and faces through OpenCV (the face cascade from
# opencv-data), PDF pages put together and turned with qpdf, TIFF through Qt's
# image-format plugins (listed above). Tests look at PDF pages with pdftoppm and run the face
# cascade on the face picture opencv-doc ships.
KESTROVA_BUILD_PACKAGES+=(libheif-dev libopencv-imgproc-dev libopencv-objdetect-dev opencv-data libqpdf-dev)
KESTROVA_RUN_PACKAGES+=(opencv-data)
KESTROVA_TEST_PACKAGES+=(poppler-utils opencv-doc)
# Budgets: the resting-CPU yardstick that bench/resting.sh runs beside the app.
KESTROVA_TEST_PACKAGES+=(oneko)
# Voice commands: the microphone on the sound server through libpulse-simple
# (libpulse-dev carries its headers).
# The speech recogniser: whisper.cpp's sources come from npm (scripts/whisper-sources.sh).
# A Node.js from elsewhere brings its own npm and conflicts with Debian's.
command -v npm >/dev/null || KESTROVA_BUILD_PACKAGES+=(npm)
# Its test speaks Russian phrases to it, when a model is given (KESTROVA_VOICE_MODEL).
KESTROVA_TEST_PACKAGES+=(espeak-ng)
# Platformer rendering: the status line's 🐟 ⭐ 🪙 🐱 ⏱ in colour (2.042 has 🪙;
# without it the signs are blank and nothing else changes).
KESTROVA_RUN_PACKAGES+=(fonts-noto-color-emoji)
# The fetch worker unpacks gzip and deflate bodies itself (zlib, which Qt uses too).
KESTROVA_BUILD_PACKAGES+=(zlib1g-dev)
# The colour picker's pictures of the screens, put by the X server straight
# into memory shared with the app (MIT-SHM) rather than megabytes over the socket,
# taken once a compositor has painted the screen without our closed windows (Damage).
KESTROVA_BUILD_PACKAGES+=(libxcb-shm0-dev libxcb-damage0-dev)
# Qt's own dialogs (the speech model's file dialog) speak Russian: Qt's catalogue qtbase_ru.
KESTROVA_RUN_PACKAGES+=(qt6-translations-l10n)
