/*
 * Checks argument lists against the shapes window classes declare, and words both sides for the
 * error when they differ. Declare fills a locked registry keyed by the address of the class's
 * TypeInfo; Refuses looks the class up there, tests the list, and on a mismatch counts it, logs it
 * and tells the hook.
 */
#include "engine/OpenShape.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "engine/TypeInfo.h"

namespace engine {

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not
// expanded again: "a" to "aa" turns "aba" into "aabaa". `from` must not be empty, or the loop
// would never end.
void ReplaceAllOf(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

struct DeclaredShapes {
  std::mutex lock;
  std::map<const TypeInfo*, ArgShape> shapes;
  std::set<std::string> twice;
};

std::function<void(const std::string&)>& ShapeRefusalHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Built on first use, so declarations made during static initialisation find it ready whatever
// order the source files initialise in.
DeclaredShapes& ShapeRegistry() {
  static DeclaredShapes declared;
  return declared;
}

std::string DescribeShapeList(const ArgShape::List& list, size_t length) {
  std::string out = "[";
  for (size_t i = 0; i < length; ++i) out += (i ? ", " : "") + list.elements[i].name();
  return out + "]";
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
  if (type == typeid(std::string)) return "std::string";
  int status = 0;
  // The returned buffer is malloc'd and must go to free, which also takes the null of a failure;
  // the raw name then stands in.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // The full string spelling goes first: stripping the `__cxx11` prefix earlier would leave this
  // pattern nothing to match.
  ReplaceAllOf(out, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
  ReplaceAllOf(out, "std::__cxx11::", "std::");
  return out;
}

bool ArgShape::Accepts(const AnyArgs& args) const {
  const size_t count = args ? args->size() : 0;
  for (const List& list : lists_) {
    // Args<int, Opt<float, float>> has lengths 1 and 3, so two arguments fail here. Args<int,
    // Rest<float>> has length 1 but takes three: the first is tested as int, the others as float.
    const bool stops = std::find(list.lengths.begin(), list.lengths.end(), count) != list.lengths.end();
    if (!stops && (list.rest.empty() || count < list.elements.size())) continue;
    bool all = true;
    for (size_t i = 0; i < count && all; ++i)
      all = (i < list.elements.size() ? list.elements[i] : list.rest.front()).accepts((*args)[i]);
    if (all) return true;
  }
  return false;
}

std::string ArgShape::Describe() const {
  std::string out;
  for (const List& list : lists_) {
    for (size_t length : list.lengths) {
      std::string one = DescribeShapeList(list, length);
      // Goes in before the closing bracket, at the longest length only: "[int]" becomes "[int,
      // float...]", and "[]" becomes "[float...]".
      if (!list.rest.empty() && length == list.elements.size())
        one.insert(one.size() - 1, std::string(length ? ", " : "") + list.rest.front().name() + "...");
      out += (out.empty() ? "" : " or ") + one;
    }
  }
  return out.empty() ? "nothing" : out;
}

std::string ArgShape::Describe(const AnyArgs& args) {
  if (!args) return "[]";
  std::string out = "[";
  for (size_t i = 0; i < args->size(); ++i) {
    const Any& a = (*args)[i];
    std::string name;
    if (a.IsNull()) {
      name = "null";
    } else if (a.type() == typeid(Object)) {
      Object* object = nullptr;
      // TryGet fails once the object is destroyed, and its class can then no longer be named.
      name = a.TryGet(object) ? std::string(object->GetType().name) + "*" : "destroyed object";
    } else if (std::shared_ptr<void> shared; a.TryGet(shared)) {
      name = "std::shared_ptr<" + ReadableTypeName(a.type()) + ">";
    } else {
      name = ReadableTypeName(a.type());
    }
    out += (i ? ", " : "") + name;
  }
  return out + "]";
}

void OpenShapes::Declare(const TypeInfo& type, ArgShape shape) {
  DeclaredShapes& d = ShapeRegistry();
  std::lock_guard<std::mutex> hold(d.lock);
  // The first declaration stays in force; a later one for the same class is dropped and only its
  // name recorded.
  if (!d.shapes.emplace(&type, std::move(shape)).second) d.twice.insert(type.name);
}

// The pointer stays valid after the lock is released, because map entries do not move and none is
// erased or replaced.
const ArgShape* OpenShapes::Find(const TypeInfo* type) {
  if (!type) return nullptr;
  DeclaredShapes& d = ShapeRegistry();
  std::lock_guard<std::mutex> hold(d.lock);
  const auto found = d.shapes.find(type);
  return found == d.shapes.end() ? nullptr : &found->second;
}

std::vector<std::string> OpenShapes::DeclaredTwice() {
  DeclaredShapes& d = ShapeRegistry();
  std::lock_guard<std::mutex> hold(d.lock);
  return {d.twice.begin(), d.twice.end()};
}

bool OpenShapes::Refuses(const TypeInfo* type, const AnyArgs& args) {
  const ArgShape* shape = Find(type);
  // A class without a declaration is never refused, whatever the list.
  if (!shape || shape->Accepts(args)) return false;
  ++Refusals();
  const std::string line = std::string(type->name) + " opens on " + shape->Describe() + ", not on " +
                           ArgShape::Describe(args) + ": it stays shut";
  Log::Error(line);
  if (ShapeRefusalHook()) ShapeRefusalHook()(line);
  return true;
}

void OpenShapes::SetRefusalHook(std::function<void(const std::string&)> hook) { ShapeRefusalHook() = std::move(hook); }

size_t& OpenShapes::Refusals() {
  static size_t refusals = 0;
  return refusals;
}

}  // namespace engine
