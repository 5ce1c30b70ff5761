#pragma once
// Writing a document whole or not at all: a crash or a full disk never loses the last good file.
#include <string>

#include <pugixml.hpp>

// Serialises into "<path>.tmp" (declaration first, one tab per level, UTF-8 without a byte-order
// mark), flushes and syncs it, then renames it over path. On any failure the temporary file is
// removed, the file at path is left as it was, and the result is false.
bool saveDocumentAtomically(const pugi::xml_document& doc, const std::string& path);
