/*
 * Reads a stored text as a DbTimestamp and writes its UTC ISO or display form.
 */
#include "timestamptext.h"

#include "dbtimestamp.h"

namespace proxytime {

std::string IsoText(std::string const& stored)
{
    return DbTimestamp(stored).toIsoString();
}

std::string DisplayText(std::string const& stored)
{
    return DbTimestamp(stored).toDisplayString();
}

} // namespace proxytime
