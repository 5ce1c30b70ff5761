/*
 * Finds, parses and saves XML documents by name. Loading and saving derive the writable path
 * through the same getAbsolutFileName, which is why a saved document is the one picked up by the
 * next unforced load. Handles and node wrappers are allocated with new and belong to the caller.
 */
#include "game/xml/xml.h"

#include <sys/stat.h>

#include <vector>

#include "engine/files.h"
#include "game/xml/xml_save.h"

namespace {

bool isRegularFile(const std::string& path) {
    // Mere existence is not enough: a directory of that name must not count as a file.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<uint8_t> readChosenFile(const std::string& name, bool force) {
    eng::FileUtils& files = eng::FileUtils::instance();
    std::vector<uint8_t> bytes;
    std::string copy = force ? std::string() : cXml::writableCopy(name);
    // An unreadable copy falls through to the packaged file, but one that reads and then fails to
    // parse does not: loadXML leaves that document empty.
    if (!copy.empty() && files.readFile(copy, bytes)) return bytes;
    bytes.clear();
    std::string packaged = name.empty() ? std::string() : files.fullPathForFilename(name);
    if (!packaged.empty() && isRegularFile(packaged)) files.readFile(packaged, bytes);
    return bytes;
}

}  // namespace

// Each construction takes the singleton slot, so m_this points to the latest loaded document.
cXml::cXml() { m_this = this; }

cXml::~cXml() = default;

cXml* cXml::loadXML(const std::string& name, bool force) {
    cXml* xml = new cXml();
    xml->m_fileName = name;
    std::vector<uint8_t> bytes = readChosenFile(name, force);
    // A document that does not parse counts as absent, never as the part read before the fault:
    // a half-read save must not pass for a whole one.
    if (!bytes.empty() && !xml->m_document.load_buffer(bytes.data(), bytes.size())) xml->m_document.reset();
    return xml;
}

std::string cXml::writableCopy(const std::string& name) {
    if (name.empty()) return "";
    // The parts are joined without a separator, so writablePath has to end with one.
    std::string copy = eng::FileUtils::instance().writablePath() + getAbsolutFileName(name);
    return isRegularFile(copy) ? copy : "";
}

std::string cXml::chosenPath(const std::string& name) {
    std::string copy = writableCopy(name);
    return copy.empty() && !name.empty() ? eng::FileUtils::instance().fullPathForFilename(name) : copy;
}

std::string cXml::getAbsolutFileName(const std::string& name) {
    size_t slash = name.find('/');
    // "data/ui/a.xml" becomes "ui/a.xml" and "a.xml" stays; names differing only in their first
    // folder share one writable copy.
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

cXmlNode* cXml::getNode(const std::string& name) {
    pugi::xml_node node = getElement(name);
    return node ? new cXmlNode(node) : nullptr;
}

// The result is a handle into m_document and must not be used after this object is deleted.
pugi::xml_node cXml::getElement(const std::string& name) {
    for (pugi::xml_node child : m_document.children())
        if (child.type() == pugi::node_element && name == child.name()) return child;
    return pugi::xml_node();
}

std::string cXml::savePath() const {
    return eng::FileUtils::instance().writablePath() + getAbsolutFileName(m_fileName);
}

bool cXml::save(std::string* problem) { return saveDocumentAtomically(m_document, savePath(), problem); }
