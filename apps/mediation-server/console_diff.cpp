/*
 * Walks two JSON documents side by side and appends one entry to a flat array for each difference
 * it cannot break down further. Compare calls itself for object members and for items of object
 * lists, lengthening the field path on the way down. Equal parts are dropped at the start of each
 * call, and Shown turns the values on both sides of an entry into readable text.
 */
#include "console_diff.h"

#include <algorithm>

namespace mediation {
namespace {

Json Shown(const Json* v) {
  if (!v || v->is_null()) return nullptr;
  if (v->is_string()) return v->get<std::string>();
  // A flat list ["a", 2] reads "a, 2"; one holding a list or an object falls through to its JSON
  // text.
  if (v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_primitive(); })) {
    if (v->empty()) return "(none)";
    std::string list;
    for (const Json& e : *v) list += (list.empty() ? "" : ", ") + (e.is_string() ? e.get<std::string>() : e.dump());
    return list;
  }
  return v->dump();
}

// An empty array passes too, so going from [] to one placement is followed item by item.
bool AllObjects(const Json& a) {
  return a.is_array() && std::all_of(a.begin(), a.end(), [](const Json& e) { return e.is_object(); });
}

// An absent object compares as an empty one, so that an added or removed placement (or settings)
// lists each of its members.
void Compare(const std::string& field, const std::string& placement, const Json* a, const Json* b, Json& out) {
  if ((!a && !b) || (a && b && *a == *b)) return;
  static const Json kEmpty = Json::object();
  const bool aObject = a && a->is_object(), bObject = b && b->is_object();
  if ((aObject || !a) && (bObject || !b)) {
    const Json& x = a ? *a : kEmpty;
    const Json& y = b ? *b : kEmpty;
    const std::string prefix = field.empty() ? "" : field + ".";
    for (auto it = x.begin(); it != x.end(); ++it) {
      auto other = y.find(it.key());
      Compare(prefix + it.key(), placement, &it.value(), other == y.end() ? nullptr : &*other, out);
    }
    for (auto it = y.begin(); it != y.end(); ++it)
      if (!x.contains(it.key())) Compare(prefix + it.key(), placement, nullptr, &it.value(), out);
    return;
  }
  // Items pair up by position, so one inserted at the front shifts the rest and shows as
  // differences in them.
  if (a && b && AllObjects(*a) && AllObjects(*b)) {
    for (size_t i = 0; i < std::max(a->size(), b->size()); ++i) {
      const Json* x = i < a->size() ? &(*a)[i] : nullptr;
      const Json* y = i < b->size() ? &(*b)[i] : nullptr;
      // The later name wins after a rename; x is set whenever y is null, since i stays below the
      // longer size.
      const Json& named = y ? *y : *x;
      const std::string name =
          named.contains("name") && named["name"].is_string() ? named["name"].get<std::string>() : "";
      Compare(field + "[" + std::to_string(i) + "]", name, x, y, out);
    }
    return;
  }
  out.push_back({{"field", field}, {"placement", placement}, {"before", Shown(a)}, {"after", Shown(b)}});
}
}  // namespace

Json DescribeChanges(const Json& before, const Json& after) {
  Json out = Json::array();
  Compare("", "", &before, &after, out);
  return out;
}

}  // namespace mediation
