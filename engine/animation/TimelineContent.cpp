// Timeline documents read from JSON (the format is told in engine/Timeline.h).
#include <algorithm>
#include <map>
#include <memory>

#include "engine/Animation.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/animation/ContentJson.h"
#include "runtime/Utf8.h"

namespace engine {

// Inside contentjson, as the controller's readers are: its `Json` wins.
namespace contentjson {
namespace {

// This cap is applied to the length of the "tracks" array and again to the running track count,
// because a "group" name can create a track that has no entry of its own.
constexpr size_t kMaxTracks = 256;
constexpr size_t kMaxClipsPerTrack = 1024;
constexpr size_t kMaxMarkersPerTrack = 1024;

using TrackMaker = TrackAsset* (*)(TimelineAsset&, GroupTrack*, std::string);
using ClipAssetReader = std::unique_ptr<PlayableAsset> (*)(const Json* asset, const std::string& path);

// Each instantiation is a plain function with one shared signature, so the kind table can hold it
// as a pointer and ReadTrack can tell groups apart by comparing that pointer.
template <class T>
TrackAsset* MakeTrack(TimelineAsset& t, GroupTrack* parent, std::string name) {
  return t.CreateTrack<T>(parent, std::move(name));
}

// An explicit null counts as no asset. The clip then carries a null asset, unlike the readers
// below, which return an empty playable when the member is absent.
std::unique_ptr<PlayableAsset> NoAsset(const Json* asset, const std::string& path) {
  if (asset && !asset->is_null()) ContentFail(path, "this kind of track plays no asset");
  return nullptr;
}

std::unique_ptr<PlayableAsset> AnimationAsset(const Json* asset, const std::string& path) {
  auto out = std::make_unique<AnimationPlayableAsset>();
  if (!asset) return out;
  OnlyMembers(*asset, path, {"clip"});
  if (const Json* clip = Member(*asset, "clip")) out->SetClip(ReadClip(*clip, ContentMember(path, "clip"), false));
  return out;
}

std::unique_ptr<PlayableAsset> AudioAsset(const Json* asset, const std::string& path) {
  auto out = std::make_unique<AudioPlayableAsset>();
  if (!asset) return out;
  OnlyMembers(*asset, path, {"clip", "length"});
  const std::string clip = NameMember(*asset, path, "clip", false);
  const double length = NonNegativeMember(*asset, path, "length", 0.0);
  // A length without a clip name is still checked, then dropped, since only a named clip sets the
  // placeholder.
  if (!clip.empty()) out->SetPlaceholder(clip, static_cast<float>(length));
  return out;
}

std::unique_ptr<PlayableAsset> ControlAsset(const Json* asset, const std::string& path) {
  auto out = std::make_unique<ControlPlayableAsset>();
  if (!asset) return out;
  OnlyMembers(*asset, path, {"source"});
  // Only the name is stored; nothing is looked up while reading.
  out->SetSourceName(NameMember(*asset, path, "source", false));
  return out;
}

std::unique_ptr<PlayableAsset> CameraAsset(const Json* asset, const std::string& path) {
  auto out = std::make_unique<CameraShotAsset>();
  if (!asset) return out;
  OnlyMembers(*asset, path, {"camera"});
  out->SetCameraName(NameMember(*asset, path, "camera", false));
  return out;
}

// A kind with `clips` false refuses a non-empty "clips" list before any entry is read, so its
// `readAsset` never runs. A new kind needs only a row in the table below.
struct TrackKind {
  std::string_view name;
  TrackMaker make;
  ClipAssetReader readAsset;
  bool clips;
};
constexpr TrackKind kTrackKinds[] = {
    {"activation", MakeTrack<ActivationTrack>, NoAsset, true},
    {"animation", MakeTrack<AnimationTrack>, AnimationAsset, true},
    {"audio", MakeTrack<AudioTrack>, AudioAsset, true},
    {"control", MakeTrack<ControlTrack>, ControlAsset, true},
    {"camera", MakeTrack<CameraTrack>, CameraAsset, true},
    {"signal", MakeTrack<SignalTrack>, NoAsset, false},
    {"group", MakeTrack<GroupTrack>, NoAsset, false},
};

// Appends to `out`, then sorts the whole vector. Markers listed at 2, 1 and 1 seconds end up as 1,
// 1, 2, the two at 1 in listed order. A missing time reads as 0, but a handler is required.
void ReadMarkers(const Json& j, const std::string& path, std::vector<TimelineMarker>& out) {
  const Json& list = ArrayMember(j, path, "markers", kMaxMarkersPerTrack, "1,024 markers");
  const std::string base = ContentMember(path, "markers");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string p = ContentIndex(base, i);
    OnlyMembers(list[i], p, {"time", "handler"});
    TimelineMarker m;
    m.time = NonNegativeMember(list[i], p, "time", 0.0);
    m.handler = NameMember(list[i], p, "handler");
    out.push_back(std::move(m));
  }
  // Firing order is time order; markers at one time keep theirs.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Reads one entry into `timeline`. `groups` is shared by all calls for a document and maps names
// to group tracks, so entry order matters to what is created here.
void ReadTrack(const Json& j, const std::string& path, TimelineAsset& timeline,
               std::map<std::string, GroupTrack*, std::less<>>& groups) {
  OnlyMembers(j, path, {"name", "kind", "group", "clips", "markers"});
  const std::string kindName = NameMember(j, path, "kind");
  const TrackKind* kind = nullptr;
  for (const TrackKind& k : kTrackKinds) {
    if (k.name == kindName) kind = &k;
  }
  if (!kind) ContentFail(ContentMember(path, "kind"), "unknown track kind " + runtime::QuotedText(kindName));
  std::string name = NameMember(j, path, "name", false);
  const bool isGroup = kind->make == MakeTrack<GroupTrack>;
  GroupTrack* parent = nullptr;
  const std::string group = NameMember(j, path, "group", false);
  if (isGroup && !group.empty()) ContentFail(ContentMember(path, "group"), "a group inside a group");
  if (isGroup && Member(j, "markers")) ContentFail(ContentMember(path, "markers"), "a group has no markers");
  // A group named by a track before it already stands.
  if (isGroup && !name.empty() && groups.count(name)) return;
  // A group is created at its first mention. If a track naming group "FX" precedes the "FX" group
  // entry, the group is made here and the later entry returns early above instead of making a
  // second one.
  if (!group.empty()) {
    auto it = groups.find(group);
    if (it == groups.end()) {
      if (timeline.tracks().size() >= kMaxTracks) ContentFail(ContentMember(path, "group"), "more than 256 tracks");
      it = groups.emplace(group, timeline.CreateTrack<GroupTrack>(nullptr, group)).first;
    }
    parent = it->second;
  }
  TrackAsset* track = kind->make(timeline, parent, name);
  // Keyed by the name the track reports. emplace leaves an existing entry alone, so the first
  // group under a name keeps receiving the tracks.
  if (auto* g = dynamic_cast<GroupTrack*>(track)) groups.emplace(track->name(), g);
  const Json& clips = ArrayMember(j, path, "clips", kMaxClipsPerTrack, "1,024 clips");
  if (!kind->clips && !clips.empty()) ContentFail(ContentMember(path, "clips"), "this kind of track has no clips");
  const std::string clipsPath = ContentMember(path, "clips");
  for (size_t i = 0; i < clips.size(); ++i) {
    const std::string p = ContentIndex(clipsPath, i);
    OnlyMembers(clips[i], p, {"start", "duration", "displayName", "asset"});
    TimelineClip clip;
    clip.start = NonNegativeMember(clips[i], p, "start", 0.0);
    clip.duration = NonNegativeMember(clips[i], p, "duration", 0.0);
    clip.displayName = NameMember(clips[i], p, "displayName", false, true);
    // Called even when "asset" is absent, with a null pointer, so that each kind decides what a
    // clip without one holds.
    clip.asset = kind->readAsset(Member(clips[i], "asset"), ContentMember(p, "asset"));
    track->clips().push_back(std::move(clip));
  }
  ReadMarkers(j, path, track->markers());
}

}  // namespace
}  // namespace contentjson

namespace AnimatorContent {

using contentjson::Json;
using namespace contentjson;

// Checks the document's own members, reads the tracks in listed order, then the top-level markers.
// The document's name wins over `name`. A refusal anywhere throws out of the lambda, and the
// partly built timeline is destroyed with its unique_ptr.
std::unique_ptr<TimelineAsset> ParseTimeline(std::string_view json, const std::string& name) {
  return Guarded([&] {
    const Json j = ParseDocument(json, kTimelineKind);
    OnlyMembers(j, "", {"kind", "name", "duration", "tracks", "markers"});
    const std::string own = NameMember(j, "", "name", false);
    auto timeline = std::make_unique<TimelineAsset>(own.empty() ? name : own);
    // Set only when present, so a document without a duration leaves the timeline's initial
    // setting untouched.
    if (Member(j, "duration")) timeline->SetDuration(NonNegativeMember(j, "", "duration", 0.0));
    // Holds raw pointers to the timeline's tracks and lasts for this parse only, so group names
    // are never shared between documents.
    std::map<std::string, GroupTrack*, std::less<>> groups;
    const Json& tracks = ArrayMember(j, "", "tracks", kMaxTracks, "256 tracks");
    for (size_t i = 0; i < tracks.size(); ++i) {
      if (timeline->tracks().size() >= kMaxTracks) ContentFail(ContentIndex("tracks", i), "more than 256 tracks");
      ReadTrack(tracks[i], ContentIndex("tracks", i), *timeline, groups);
    }
    // Markers outside any track go to the timeline's own marker track, under the same limit and
    // ordering as a track's.
    ReadMarkers(j, "", timeline->markerTrack().markers());
    return timeline;
  });
}

}  // namespace AnimatorContent

}  // namespace engine
