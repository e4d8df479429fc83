#pragma once
#include "database/Definitions.h"

namespace schema {

// A shipped definition file as the build read it (cmake/definition_digest.py): the start-up check
// compares these with the database's records without reading or hashing the files themselves.
struct DefinitionDigest
{
    const char *path;  // "functions/SP_CALC_CKD.sql"
    Definition::Kind kind;
    const char *name;  // the object's name as the file writes it
    const char *table; // a trigger's table, else empty
    const char *hash;  // what schema_definition records for the file
};

// Every definition file, functions, views, triggers, each kind in name order.
extern const DefinitionDigest shippedDefinitionDigests[];
extern const int shippedDefinitionDigestCount;

} // namespace schema
