// Any bytes as an animation clip file: read by the clip's loader from the data directory's copy,
// its names resolved, then played through every step with its pictures, timelines and sounds,
// restarted by name and hidden. Nothing may crash or read out of bounds, whatever the steps name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/layer.h"
#include "engine/ref.h"
#include "game/content/content_check.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/picture.h"

#include "fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcontent::useBuiltContent();
    fuzzcontent::writeCopy("fuzz_clip", "fuzzed_clip.xml", data, size);

    eng::Layer* root = eng::Layer::create();
    root->retain();
    cAnimateClip* clip = cAnimateClip::create();
    root->addChild(clip);
    clip->loadFromXML("clips/fuzzed_clip.xml");
    clip->Optimize();
    clip->ShowMenu();
    clip->startPlay();
    for (int i = 0; i < 40; ++i) {
        clip->update(i % 10 == 9 ? 1.5f : 0.1f);
        if (i % 7 == 6) clip->nextStep();
    }
    clip->SetStepByName("show");
    clip->startstep(int(size % 5) - 1);
    clip->playsound(clip->getIdxSound("coins"));
    clip->setTextByName("score", "12345");
    cPicture* tmpl = cPicture::create();
    root->addChild(tmpl);
    clip->setTextureByName("prize", tmpl);
    clip->update(0.1f);
    clip->HideMenu();
    root->removeAllChildren();
    root->release();

    std::string text(reinterpret_cast<const char*>(data), size);
    checkPictureFile("clips/fuzzed_clip.xml", text, loadContentFile, "main");
    fuzzcontent::releaseRun();
    return 0;
}
