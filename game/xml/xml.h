#pragma once
// A parsed XML file. The player's writable copy is read before the packaged asset; only the
// save file is ever written back, whole or not at all.
#include <string>

#include <pugixml.hpp>

#include "game/base/singleton.h"
#include "game/xml/xml_node.h"

class cXml : public cSingleton<cXml> {
public:
    cXml();
    ~cXml() override;

    // A new handle the caller deletes. Reads <writable dir>/getAbsolutFileName(name) when it exists
    // and force is false, else the packaged file found through the search paths. Never fails: a
    // missing or malformed file gives a document without the expected elements.
    // Static because it needs no instance: callers may reach it through a cleared slot.
    static cXml* loadXML(const std::string& name, bool force = false);
    // The name in the writable directory: everything after the first '/'.
    static std::string getAbsolutFileName(const std::string& name);
    // The file in the writable directory that stands in for the packaged one of that name, or ""
    // when there is none.
    static std::string writableCopy(const std::string& name);
    // The file loadXML reads for that name (without force): the writable copy, else the packaged
    // file; "" when neither exists.
    static std::string chosenPath(const std::string& name);

    // The first top-level element of that name; a new wrapper the caller deletes, or none.
    cXmlNode* getNode(const std::string& name);
    // The same element as a raw node (empty when absent).
    pugi::xml_node getElement(const std::string& name);
    // Writes the document to the writable directory under the stored name. False on any failure,
    // which leaves the previous file as it was and says in `problem` (when given) what went wrong.
    bool save(std::string* problem = nullptr);
    // Where save writes.
    std::string savePath() const;

    const std::string& fileName() const { return m_fileName; }

private:
    std::string m_fileName;
    pugi::xml_document m_document;
};
