#pragma once
// The component classes of the client's sources and how each comes to be
// made: read from the sources themselves, so a class added tomorrow is
// counted without anyone listing it.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn::e2e {

struct SourceClass {
  std::string name;
  std::string parent;  // as its type declaration names it, without namespaces
  std::string file;    // relative to the source folder
  bool abstract = false;  // a pure function, or no public constructor
  bool computedName = false;  // its type name is a value of its template's argument
};

struct SourceCensus {
  std::map<std::string, SourceClass> classes;  // every engine-typed class by name
  // Templates that add the class they are given (AddComponent itself, and
  // each template that hands its own parameter on to one).
  std::set<std::string> adders;
  // Classes that the client's code adds: AddComponent<X>, or X given to an adder.
  std::set<std::string> added;
  // The registrars given to the scan that it found adding what they are
  // given (in a factory they hand to a registry).
  std::set<std::string> registrarsSeen;
  // Names the sources mention only for developer builds (inside
  // "#if VORN_DEVELOPER_BUILD"), and the classes of the developer tool's
  // folder: a shipped tree neither registers nor adds them.
  std::set<std::string> developerOnly;
  // Classes written as rows of a macro table (a ".inc" file: the first
  // argument of each row), which the type macro never names in the open.
  std::set<std::string> rowClasses;

  // Whether `name` derives, through the scanned classes, from Component.
  bool IsComponent(const std::string& name) const;
  // The classes derived from `name` directly.
  std::vector<std::string> Derived(const std::string& name) const;
};

// Reads every .h and .cpp under `root` outside the folders that are no part
// of the client (tests, fuzz targets, benchmarks, build trees).
// `registrars` are the templates that register what they are given as a
// component type of content: the registry answers for those, so they are
// no adders.
SourceCensus ScanSources(const std::filesystem::path& root, const std::set<std::string>& registrars);

// The text with comments and the contents of string and character literals
// blanked (kept as spaces, so offsets stay).
std::string StripCode(const std::string& text);

}  // namespace vorn::e2e
