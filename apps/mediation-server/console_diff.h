// What changed from one push document to the next, as a person reads it: one entry per value that
// differs, named by its field ("placements[2].interstitialAdSequence", with the placement's name
// beside it), and the value before and after as text (null where the member was absent). A list of
// names (a sequence) changes as a whole; objects and the list of placements are followed member by
// member.
#pragma once

#include "document_mapping.h"

namespace mediation {

Json DescribeChanges(const Json& before, const Json& after);

}  // namespace mediation
