#pragma once
// Writing a document whole or not at all: a crash, a full disk or a second copy of the game saving
// at the same moment never loses the last good file.
#include <string>

#include <pugixml.hpp>

// Serialises into a temporary file of its own next to path ("<path>.tmp-XXXXXX", created
// exclusively, so never through a link and never shared with another writer; declaration first,
// one tab per level, UTF-8 without a byte-order mark), flushes and syncs it, then renames it over
// path. On any failure the temporary file is removed, the file at path is left as it was, the
// result is false and `problem` (when given) says what went wrong, in a few words.
bool saveDocumentAtomically(const pugi::xml_document& doc, const std::string& path, std::string* problem = nullptr);
