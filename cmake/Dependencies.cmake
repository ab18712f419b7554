# Everything here comes from the packages in scripts/packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

function(tervyn_find name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${ARGN})
endfunction()

tervyn_find(ALSA alsa)
tervyn_find(CJSON libcjson)
tervyn_find(DLIB dlib-1 blas lapack)
tervyn_find(EGL egl)
tervyn_find(EXIF libexif)
tervyn_find(FFMPEG libavformat libavcodec libavfilter libavutil libswresample libswscale)
tervyn_find(FONTS freetype2 fontconfig harfbuzz harfbuzz-icu icu-uc)
tervyn_find(GLES glesv2)
tervyn_find(IMAGE_FILES libturbojpeg libpng libwebp libwebpdemux stb)
tervyn_find(LCMS lcms2)
tervyn_find(MOZJS mozjs-102)
tervyn_find(STB stb)
tervyn_find(X11 x11 x11-xcb xcb)
