#include "host/core/setup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string programDirectory() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Sanitizer builds free everything before the end, so that their leak reports read true.
#ifdef BT_ORDERLY_QUIT
constexpr bool kOrderlyQuit = true;
#else
constexpr bool kOrderlyQuit = false;
#endif

// The sound device silenced and left open: the end of the process takes it back, and it is never
// destroyed (closing it is the wait this saves). One is kept at a time.
void keepSilentUntilExit(std::unique_ptr<eng::AudioBackend> backend) {
    static eng::AudioBackend* kept = nullptr;
    if (!backend) return;
    backend->stopAll();
    delete kept;
    kept = backend.release();
}

}  // namespace

std::string defaultContentRoot() { return programDirectory() + "/../assets"; }

bool hasPreloadScreen(const std::string& root) {
    return isFile(root + "/hd/xml/preload.xml") || isFile(root + "/xml/preload.xml");
}

bool prepareDataDir(const std::string& dir, std::string& message) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = dir.substr(0, slash);
        if (!prefix.empty() && !isDirectory(prefix) && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            message = "cannot use data directory " + dir + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    if (isDirectory(dir) && access(dir.c_str(), W_OK | X_OK) == 0) return true;
    message = "cannot use data directory " + dir + ": " + (isDirectory(dir) ? "not writable" : "not a directory");
    return false;
}

void setUpFilesAndRandomness(const HostOptions& o, const std::string& root, const std::string& dataDir) {
    eng::FileUtils& files = eng::FileUtils::instance();
    // Made absolute once: a file found beside another (a bitmap font's page) is looked up by its
    // full path, which a root relative to the working folder would join to the root a second time.
    files.setContentRoot(std::filesystem::absolute(root).lexically_normal().string());
    if (!dataDir.empty()) files.setWritablePath(dataDir);
    // A headless run is repeatable by default; a played game differs from launch to launch.
    long seed = o.seedGiven ? o.seed : (o.headless ? 1 : long(std::time(nullptr)));
    srand48(seed);
    if (!o.lang.empty()) eng::Device::setLanguageOverride(o.lang);
}

void holdAudio() { eng::AudioEngine::setBackend(eng::makeLateAudio()); }

void setUpAudio(bool headless) {
    std::unique_ptr<eng::AudioBackend> backend;
    if (!headless) backend = eng::makeMixerAudio();
    if (!backend) backend = eng::makeVirtualAudio();
    if (auto* late = dynamic_cast<eng::LateAudio*>(eng::AudioEngine::backend()))
        late->open(std::move(backend));
    else
        eng::AudioEngine::setBackend(std::move(backend));
}

void tearDownEngine() {
    eng::Director& director = eng::Director::instance();
    director.reset();
    eng::AutoreleasePool::current().drain();
    eng::SpriteFrameCache::instance().clear();
    eng::TextureCache::instance().clear();
    // Closing the sound device waits on its threads, which sleep up to a tenth of a second.
    if (kOrderlyQuit)
        eng::AudioEngine::setBackend(nullptr);
    else
        keepSilentUntilExit(eng::AudioEngine::takeBackend());
    // Textures give their GL names back through the renderer, so it goes last.
    director.setRenderer(nullptr);
}

int quitProgram(int status) {
    // SDL's helpers (the session bus among them) are shut down only by a full quit.
    if (kOrderlyQuit) {
        SDL_Quit();
        return status;
    }
    // Everything a player keeps is on disk by now (each save is synced as it is made, the host
    // log line by line); what a full quit adds is joining SDL's audio threads, longer than the
    // whole start takes.
    std::fflush(nullptr);
    std::_Exit(status);
}
