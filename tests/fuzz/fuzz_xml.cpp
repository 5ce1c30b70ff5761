// Any bytes as an XML document: loading through the writable copy, then every getter on every
// element, a save and a reload. Nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/files.h"
#include "game/xml/xml.h"

namespace {

void readEverything(cXmlNode& node) {
    pugi::xml_node xml = node.getXmlNode();
    for (pugi::xml_attribute a : xml.attributes()) {
        std::string name = a.name();
        int i = 0;
        float f = 0;
        std::string s;
        bool b = false;
        eng::Vec2 v;
        eng::Rect r;
        eng::Color3B c;
        node.getAtribute(i, name);
        node.getAtribute(f, name);
        node.getAtribute(s, name);
        node.getAtribute(b, name);
        node.getAtribute(v, name);
        node.getAtribute(r, name);
        node.getAtribute(c, name);
        node.setAtribute(b, name);
    }
    for (pugi::xml_node child : xml.children()) {
        if (child.type() != pugi::node_element) continue;
        cXmlNode* wrapped = node.getElem(child.name());
        if (wrapped) {
            readEverything(*wrapped);
            delete wrapped;
        }
    }
}

// Saves sync to disk; in memory (/dev/shm) that costs nothing, so the fuzzer keeps its pace.
// The path outlives static destruction: the clean-up at exit still needs it.
const std::string& dataDir() {
    static const std::string* dir = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        // A directory of this run's own, made afresh: a name guessed from the process id could be
        // another run's, or a link planted there.
        std::string pattern = base + "/fuzz_xml_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        eng::FileUtils::instance().setWritablePath(pattern);
        auto* d = new std::string(eng::FileUtils::instance().writablePath());
        std::atexit([] {
            std::remove((dataDir() + "doc.xml").c_str());
            rmdir(dataDir().c_str());
        });
        return d;
    }();
    return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = dataDir() + "doc.xml";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // The names of the top-level elements, found independently of the code under test.
    pugi::xml_document probe;
    probe.load_buffer(data, size);
    cXml* xml = cXml::loadXML("xml/doc.xml");
    for (pugi::xml_node top : probe.children()) {
        cXmlNode* node = xml->getNode(top.name());
        if (node) {
            readEverything(*node);
            delete node;
        }
    }
    xml->save();
    delete xml;
    delete cXml::loadXML("xml/doc.xml");
    return 0;
}
