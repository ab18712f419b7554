// Functions whose address is taken before they are defined: as weak references they do not stop the library loading.
#pragma once

asm(".weak _ZN6tervyn17QZBuildTransitionERNS_15VirtualVideoObjE");
asm(".weak _ZN6tervyn12QZBuildSceneERNS_15VirtualVideoObjE");
asm(".weak _ZN6tervyn18buildImageCaptionsERNS_15VirtualVideoObjE");
asm(".weak _ZN6tervyn12QZBuildAudioERNS_15VirtualVideoObjE");
asm(".weak apiEnableHWEncoder");
asm(".weak apiSetPreviewFps");
asm(".weak apiGetSnapShotEx");
asm(".weak apiPreview");
asm(".weak apiEditMediaContinue");
asm(".weak apiEditMediaPause");
asm(".weak apiSetAudioCodec");
asm(".weak apiSetVideoBitrate");
asm(".weak apiSetGifFps");
asm(".weak apiPrewConintue");
asm(".weak apiEnableHWDecoder");
asm(".weak _ZN6tervyn22QZLoadBigImageCallbackEPKciPNS_16ImageDescriptionEPv");
asm(".weak apiStopEdit");
asm(".weak apiEditProgress");
asm(".weak apiGetSnapShot");
asm(".weak apiSetVideoCodec");
asm(".weak _ZN6tervyn13updateFiltersERNS_5MediaE");
asm(".weak _ZN6tervyn15updatePlacementERNS_5MediaE");
