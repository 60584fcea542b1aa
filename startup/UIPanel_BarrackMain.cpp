/*
 * Runs the barrack's main screen and the road from its start button into the world. StartGame
 * sends the CharacterInit request with a serial and starts a timeout beside it; whichever finishes
 * first bumps the serial, which makes the other stale. A successful reply fills DataManager, then
 * OnRecvCharacterInit starts GotoZoneWorld, which plays the opening movie if one is due and hands
 * over to the start mode. BarrackRoad is told the stage at each step. The video player is let go
 * at the handover or, failing that, in OnDestroy.
 */
#include "startup/UIPanel_BarrackMain.h"

#include <charconv>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/SystemInfo.h"
#include "engine/VideoPlayer.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "net/tcp/NetworkManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/StartGameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "startup/AnalyticsManager.h"
#include "startup/BarrackRoad.h"
#include "startup/UIPanel_StartMain.h"
#include "state/DataManager.h"
#include "ui/framework/RichTextEscape.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPanel_BarrackMain)
VORN_OPEN_SHAPE(UIPanel_BarrackMain, Args<>)

namespace barrackmain {

// The in-barrack rename: on success the popup closes, the new name is kept
// and announced; a refusal shows the result's message.
void SendPkt_ChangeFamilyName(std::string newName) {
  // A missing reply is ignored and leaves the popup open, as does a refusal, so the player can try
  // another name.
  NetworkManager::inst().SendChangeFamilyNameInBarrack(
      newName, [](std::shared_ptr<NetPacket::C2S::sNetRecv_ChangeFamilyNameInBarrackT> reply) {
        if (!reply) return;
        if (reply->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        DataManager* data = DataManager::inst();
        if (!data) return;
        // Read before SetFamilyName overwrites it, because the event below carries both the old
        // and the new name.
        const std::string previous = data->FamilyName();
        const std::string changed = reply->NewFamilyName.value_or("");
        data->SetFamilyName(changed);
        UIManager::CloseWindowQueued(false, &UIPopup_ChangeGroupName::StaticType());
        Utils::OpenMsg("MSG_FAMILY_NICKNAME_CHANGE_SUCCESS");
        if (EventManager* events = EventManager::inst()) events->OnChangeFamilyNameEvent(data->FamilyUid(), previous, changed);
      });
}

// An empty reference is skipped, so callers need not check whether the template supplied the
// widget.
template <class W>
void SetShown(const engine::Ref<W>& widget, bool shown) {
  if (W* w = widget.Get()) w->gameObject()->SetActive(shown);
}

// The flag lives in the config as an integer, any value but 0 meaning due. GotoZoneWorld clears it
// once the movie has ended or could not be loaded, and Back reads it to tell whether the movie is
// still running.
bool IsOpeningDue() {
  return ConfigManager::GetInt(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_START_SHOW_OPENING) != 0;
}

void SetOpeningDue(bool due) {
  ConfigManager::SetInt(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_START_SHOW_OPENING, due ? 1 : 0);
}

// Cuts at every single space and keeps empty words: "a  b" gives "a", "" and "b", and an empty
// text gives one empty word. The words are views into the text, so they must not outlive it.
std::vector<std::string_view> SplitSpaces(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // Runs one past the last character so that the final word, which no space follows, is pushed as
  // well.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

// A free routine that touches no panel member, since it is meant to resume after the panel has
// been destroyed. If the panel is still open a frame later, the handover did not happen and the
// stage stays as it was.
engine::Routine MarkRunSceneRequested() {
  co_await engine::NextFrame{};
  if (!UIManager::GetWindow<UIPanel_BarrackMain>()) BarrackRoad::SetStage(BarrackRoad::eStage::RunSceneRequested);
}

}  // namespace barrackmain

// The paths set the tree: labels and buttons lie under their root, so switching a root off in
// SetAreasShown takes its children with it.
void UIPanel_BarrackMain::DeclareFields(engine::WidgetFields<UIPanel_BarrackMain>& f) {
  f.Field("_goAccountRoot", &UIPanel_BarrackMain::_goAccountRoot);
  f.Field("_goAccountRoot/_familyLevel", &UIPanel_BarrackMain::_familyLevel);
  f.Field("_goAccountRoot/_accountName", &UIPanel_BarrackMain::_accountName);
  f.Field("_goAccountRoot/_guildName", &UIPanel_BarrackMain::_guildName);
  f.Field("_goQuitRoot", &UIPanel_BarrackMain::_goQuitRoot);
  f.Field("_goQuitRoot/_btnQuit", &UIPanel_BarrackMain::_btnQuit);
  f.Field("_goButtonRoot", &UIPanel_BarrackMain::_goButtonRoot);
  f.Field("_goButtonRoot/_btnStart", &UIPanel_BarrackMain::_btnStart);
  f.Field("_goButtonRoot/_btnMakeTeam", &UIPanel_BarrackMain::_btnMakeTeam);
  f.Field("_goOpeningVideoRoot", &UIPanel_BarrackMain::_goOpeningVideoRoot);
  f.Field("_goOpeningVideoRoot/_btnOpeningVideoTouch", &UIPanel_BarrackMain::_btnOpeningVideoTouch);
  f.Field("_goOpeningVideoRoot/_btnOpeningVideoSkip", &UIPanel_BarrackMain::_btnOpeningVideoSkip);
}

void UIPanel_BarrackMain::RegisterTemplate() {
  RegisterWindowTemplate<UIPanel_BarrackMain>([](engine::TemplateContext&, UIPanel_BarrackMain& panel) {
    // The family at the top left, the way back at the top right, the ways on
    // at the bottom right; the movie over the whole screen, its skip in the corner.
    if (auto* account = panel._goAccountRoot.Get()) {
      engine::Transform* root = account->transform();
      PlaceInParent(root, {-460.0f, 300.0f}, {320.0f, 96.0f});
      const engine::Component* labels[] = {panel._familyLevel.Get(), panel._accountName.Get(), panel._guildName.Get()};
      // The three labels sit at y 32, 0 and -32; at 30 high each, that leaves 2 between them and
      // fits the root's height of 96.
      float y = 32.0f;
      for (const engine::Component* label : labels) {
        if (label) PlaceInParent(label->transform(), {0.0f, y}, {320.0f, 30.0f});
        y -= 32.0f;
      }
      LetTapsThroughMarks(root);
    }
    if (auto* quit = panel._goQuitRoot.Get()) {
      PlaceInParent(quit->transform(), {560.0f, 310.0f}, {120.0f, 60.0f});
      if (panel._btnQuit) PlaceInParent(panel._btnQuit->transform(), {0.0f, 0.0f}, {120.0f, 60.0f});
    }
    if (auto* buttons = panel._goButtonRoot.Get()) {
      PlaceInParent(buttons->transform(), {400.0f, -290.0f}, {400.0f, 90.0f});
      LayOutPartsInRow(buttons->transform(), {180.0f, 80.0f}, 20.0f, eRowStart::Centred);
    }
    if (auto* movie = panel._goOpeningVideoRoot.Get()) {
      PlaceInParent(movie->transform(), {0.0f, 0.0f}, {1280.0f, 720.0f});
      // The touch area has the movie's full size, so a tap anywhere on the picture brings up the
      // skip button.
      if (panel._btnOpeningVideoTouch) PlaceInParent(panel._btnOpeningVideoTouch->transform(), {0.0f, 0.0f}, {1280.0f, 720.0f});
      CloseInCorner(panel._btnOpeningVideoSkip.Get());
    }
  });
}

void UIPanel_BarrackMain::Awake() {
  Arvelin::UIPanel::Awake();
  // The movie's parts start hidden and are shown by GotoZoneWorld only once the player is
  // prepared.
  barrackmain::SetShown(_goOpeningVideoRoot, false);
  barrackmain::SetShown(_btnOpeningVideoTouch, false);
  barrackmain::SetShown(_btnOpeningVideoSkip, false);
  if (auto* b = _btnQuit.Get()) b->onClick().AddListener([this] { ReturnBarrack(); });
  if (auto* b = _btnStart.Get()) b->onClick().AddListener([this] { StartGame(); });
  if (auto* b = _btnMakeTeam.Get()) b->onClick().AddListener([this] { OnClickBtn_MakeTeam(); });
  if (auto* b = _btnOpeningVideoTouch.Get()) {
    // The first tap only trades the touch area for the skip button; ending the movie takes a
    // second, deliberate press.
    b->onClick().AddListener([this] {
      barrackmain::SetShown(_btnOpeningVideoTouch, false);
      barrackmain::SetShown(_btnOpeningVideoSkip, true);
    });
  }
  if (auto* b = _btnOpeningVideoSkip.Get()) b->onClick().AddListener([this] { _isEndOpeningMovie = true; });
  // Keeps the name label right while the panel is open, for instance after the rename popup
  // succeeds. A hidden panel can ignore the event because Show writes the name afresh. Events for
  // other families are dropped by uid, and AddTo ties the subscription to this panel's life.
  _familyNameChange = rx::AddTo(
      EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
          .Subscribe([this](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
            if (!e || !gameObject()->activeInHierarchy() || !isActiveAndEnabled()) return;
            auto* data = DataManager::inst();
            if (!data || e->_familyUid != data->FamilyUid()) return;
            if (auto* t = _accountName.Get()) t->SetText(EscapeRichText(e->_changeName));
          }),
      this);
}

void UIPanel_BarrackMain::OnDestroy() {
  ReleaseVideoPlaayer();
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_BarrackMain::SetAreasShown(bool shown) {
  barrackmain::SetShown(_goQuitRoot, shown);
  barrackmain::SetShown(_goAccountRoot, shown);
  barrackmain::SetShown(_goButtonRoot, shown);
}

// Also brings back the three areas that GotoZoneWorld may have hidden. Without DataManager the
// labels keep their old texts and neither the camera nor the stage changes.
void UIPanel_BarrackMain::Show() {
  Arvelin::UIPanel::Show();
  SetAreasShown(true);
  DataManager* data = DataManager::inst();
  if (!data) return;
  if (auto* t = _familyLevel.Get()) t->SetText(std::to_string(data->FamilyLevel()));
  // The name is the player's own text: shown as written, never as markup.
  if (auto* t = _accountName.Get()) t->SetText(EscapeRichText(data->FamilyName()));
  if (auto* t = _guildName.Get()) t->SetText(EscapeRichText(data->GuildData()._name));
  if (EventManager* events = EventManager::inst()) events->OnBarrackChangeCamera("BARRACK_MAIN");
  BarrackRoad::SetStage(BarrackRoad::eStage::BarrackMain);
  // An underscore in the family name brings up the rename popup on each Show until the name no
  // longer has one.
  if (data->FamilyName().find('_') != std::string::npos) OpenRenamePopup();
}

void UIPanel_BarrackMain::OpenRenamePopup() {
  engine::AnyList args;
  args.emplace_back(eChangeGroupNameType::FAMILY_BARRACK);
  args.emplace_back(DataManager::inst()->FamilyName());
  // Wrapped in std::function by hand so that the argument list carries that type and not the
  // lambda's own.
  args.emplace_back(std::function<void(std::string)>([](std::string name) { barrackmain::SendPkt_ChangeFamilyName(std::move(name)); }));
  UIManager::OpenWindow<UIPopup_ChangeGroupName>(std::move(args));
}

void UIPanel_BarrackMain::StartGame() {
  DataManager* data = DataManager::inst();
  if (!data) return;
  // Cleared before the request goes out, so a flag left from an earlier entry cannot pass for this
  // one's.
  data->SetIsCharacterInitComplete(false);
  MyDebug::LogNet("SendPkt_CharacterInit");
  engine::Ref<UIPanel_BarrackMain> self(this);
  // Each press takes a new number. Say this press makes it 5: the reply finds 5, raises it to 6,
  // and the waiting routine later sees 6 instead of 5 and ends quietly. If the timeout comes first
  // it raises the number itself, and a late reply carrying 5 is dropped.
  const uint64_t serial = ++_characterInitSerial;
  NetworkManager::inst().SendCharacterInit(
      [self, serial](std::shared_ptr<NetPacket::C2S::sNetRecv_CharacterInitT> reply) {
        // The panel may be gone by the time the reply comes, hence the Ref and the checks on panel
        // below; the snapshot goes into DataManager even then.
        if (!reply) return;
        UIPanel_BarrackMain* panel = self.Get();
        if (panel && panel->_characterInitSerial != serial) return;  // given up for the start scene
        if (IsClientRefusal() && reply->Result == eNetResultType::NOT_CONNECTED && IsClientsOwnClose()) {
          // The player left the barrack: its wait ends with the request.
          MyDebug::LogNet("RecvtPkt_CharacterInit: the game connection was closed by the client; the entry ends");
          if (panel) ++panel->_characterInitSerial;
          return;
        }
        if (IsClientRefusal() && reply->Result == eNetResultType::NOT_CONNECTED) {
          // No answer will come: the entry's own wait, with the reconnect
          // window beside it, ends it and tells the player then.
          MyDebug::LogNet("RecvtPkt_CharacterInit: no game connection; the entry waits out its time");
          // The serial is left alone here on purpose: WaitForCharacterInit still finds its own
          // number and runs the timeout to its end.
          TellOfClientRefusalLater();
          return;
        }
        // Ends the timeout for a refusal as much as for a success, since an answer of either kind
        // means the connection works.
        if (panel) ++panel->_characterInitSerial;
        // The snapshot must be in DataManager before OnRecvCharacterInit runs, because that starts
        // the way into the world.
        if (auto* data = DataManager::inst(); data && reply->Result == eNetResultType::SUCCESS) {
          data->SetupRecvPkt_CharacterInit(*reply);
        }
        if (panel) panel->OnRecvCharacterInit(static_cast<int32_t>(reply->Result));
      });
  BarrackRoad::SetStage(BarrackRoad::eStage::CharacterInitSent);
  StartRoutine(WaitForCharacterInit(serial));
}

// The other half of the serial check in StartGame. It acts only if no reply and no later press has
// changed the number; raising it then shuts out a reply that arrives after the road has been given
// up.
engine::Routine UIPanel_BarrackMain::WaitForCharacterInit(uint64_t serial) {
  co_await engine::WaitForSecondsRealtime{CHARACTER_INIT_TIME_OUT};
  if (_characterInitSerial != serial) co_return;
  ++_characterInitSerial;
  // Sent into a connection the server had closed, or one lost before the
  // answer: the reconnect window had its turn; the road starts over.
  MyDebug::LogError("UIPanel_BarrackMain.StartGame() >> no CharacterInit answer within " +
                    std::to_string(static_cast<int>(CHARACTER_INIT_TIME_OUT)) + " s: back to the start scene");
  BarrackRoad::SetStage(BarrackRoad::eStage::CharacterInitLost);
  Utils::OpenClientMsg(true, "UI_ACCOUNT_NETWORK");
  NetworkManager::inst().SendToStartScene(true);
}

void UIPanel_BarrackMain::OnRecvCharacterInit(int32_t resultValue) {
  const auto result = static_cast<eNetResultType>(resultValue);
  // Only a full channel gets a message here; other refusals are just logged. The areas are still
  // shown at this point, so the player can press start again.
  if (result != eNetResultType::SUCCESS) {
    if (result == eNetResultType::CHANNEL_IS_FULL) Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    MyDebug::LogErrorFormat("RecvtPkt_CharacterInit ({0})", {EnumNameeNetResultType(result)});
    BarrackRoad::SetStage(BarrackRoad::eStage::CharacterInitRefused);
    return;
  }
  if (DataManager* data = DataManager::inst()) data->SendPkt_TutorialData();
  // The road never waits for chat: the sign-in goes on beside it.
  NetworkManager::inst().RequestChatAuth();
  NetworkManager::inst().GetChatRequestAction();
  BarrackRoad::SetStage(BarrackRoad::eStage::SnapshotApplied);
  StartRoutine(GotoZoneWorld());
  if (AnalyticsManager* analytics = AnalyticsManager::inst()) analytics->Login();
  MyDebug::LogNet("RecvtPkt_CharacterInit (SUCCESS)");
}

// Reads the third word up to its first dot as the major version: "Android OS 8.1.0 / API-27" gives
// "8", which is not above 8, so playOnLowerAndroid9 decides; "Android OS 10 / API-29" gives 10 and
// plays. Other systems and texts of fewer than three words play too.
bool UIPanel_BarrackMain::IsMoviePlayableOn(std::string_view operatingSystem, bool playOnLowerAndroid9) {
  const auto words = barrackmain::SplitSpaces(operatingSystem);
  if (words.size() < 3 || words[0] != "Android") return true;
  const std::string_view third = words[2];
  const std::string_view major = third.substr(0, third.find('.'));
  int version = 0;
  const auto [end, ec] = std::from_chars(major.data(), major.data() + major.size(), version);
  // Not a number: outside what the check reads, so the movie may play.
  if (ec != std::errc() || end != major.data() + major.size()) return true;
  return version > 8 || playOnLowerAndroid9;
}

// Hides the areas, plays the movie if the panel has a player, the device allows it and one is due,
// then hands over to the start mode. Each way past the movie, including a failed load, leads to
// the handover, so a missing clip never keeps the player out of the world.
engine::Routine UIPanel_BarrackMain::GotoZoneWorld() {
  SetAreasShown(false);
  const bool deviceOk = IsMoviePlayableOn(engine::SystemInfo::operatingSystem(),
                                          SystemSettingDocument::IS_PLAY_OPENING_MOVE_FOR_LOWER_ANDROID9());
  const bool wish = barrackmain::IsOpeningDue();
  videoPlayer = gameObject()->GetComponent<engine::VideoPlayer>();
  engine::VideoPlayer* player = videoPlayer.Get();
  if (player && deviceOk && wish) {
    // Lives in the coroutine's frame, so the load's callback can write to it by reference while
    // the routine is suspended.
    bool loaded = false;
    engine::Ref<engine::VideoPlayer> playerRef(player);
    // Named before the co_await: GCC 12 destroys temporaries inside one
    // early, and a captured handle with them.
    std::function<void(engine::Object*)> arrive = [&loaded, playerRef](engine::Object* clip) {
      loaded = clip != nullptr;
      if (loaded && playerRef) playerRef.Get()->clip = std::string(kOpeningMovieKey);
    };
    engine::Routine load = Arvelin::BaseAssetManager::LoadAssetAsync<engine::Object>(std::string(kOpeningMovieKey),
                                                                                      std::move(arrive));
    co_await load;
    // Fetched again because the component may have been destroyed during the load; the old pointer
    // must not be used after a co_await.
    player = videoPlayer.Get();
    if (!player || !loaded || player->clip.empty()) {
      // A movie that cannot be loaded counts as seen, so the next start does not try it again.
      barrackmain::SetOpeningDue(false);
    } else {
      Arvelin::BaseSoundManager::StopBGM();
      if (auto* bg = _imgBackground.Get()) bg->gameObject()->SetActive(true);
      player->ReleaseTargetTexture();
      player->SetEnabled(true);
      player->Prepare();
      // A destroyed player also ends the wait; otherwise the routine would hang here for good.
      const engine::WaitUntil prepared{[this] { return !videoPlayer || videoPlayer.Get()->isPrepared(); }};
      co_await prepared;
      if (engine::VideoPlayer* p = videoPlayer.Get()) {
        p->Play();
        p->loopPointReached.AddListener([this](engine::VideoPlayer*) { OnEndOpeningMovie(); });
      }
      // Shown only after preparation, and the title video is hidden after that, so there is no gap
      // between the two pictures.
      barrackmain::SetShown(_goOpeningVideoRoot, true);
      barrackmain::SetShown(_btnOpeningVideoTouch, true);
      if (auto* start = UIManager::GetWindow<UIPanel_StartMain>()) start->HideTitleVideo();
      // Three things set this flag: the clip reaching its end, the skip button and Back.
      const engine::WaitUntil ended{[this] { return _isEndOpeningMovie; }};
      co_await ended;
      // Cleared only after the movie, not before it, because Back relies on the flag while the
      // movie plays.
      barrackmain::SetOpeningDue(false);
    }
  } else if (player) {
    // No movie this time, but the player's target texture is released all the same.
    player->ReleaseTargetTexture();
  }
  StartGameMode* start = GameMode::startMode();
  if (!start) {
    MyDebug::LogError("UIPanel_BarrackMain.GotoZoneWorld() >> no start mode to hand the family over to.");
    co_return;
  }
  engine::Ref<UIPanel_BarrackMain> self(this);
  // The action may run when the panel is already gone, so it works through a Ref. The follow-up
  // routine runs on UIManager and not on the panel, whose own routines would not outlast it.
  start->GotoRunScene([self] {
    BarrackRoad::SetStage(BarrackRoad::eStage::LoadingScreen);
    if (UIPanel_BarrackMain* panel = self.Get()) panel->ReleaseVideoPlaayer();
    // Right after this action the start mode destroys the panel and asks
    // for the run scene; the next frame sees both done.
    UIManager::StartCor(barrackmain::MarkRunSceneRequested());
  });
}

void UIPanel_BarrackMain::OnEndOpeningMovie() { _isEndOpeningMovie = true; }

// Can be called twice: the first call empties the clip and drops the reference, so OnDestroy finds
// nothing left to do after the handover. A player whose clip was never set is left alone.
void UIPanel_BarrackMain::ReleaseVideoPlaayer() {
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player || player->clip.empty()) return;
  // Taken off first, so that nothing fired by the stop can call back into the panel.
  player->loopPointReached.RemoveAllListeners();
  player->Stop();
  player->clip.clear();
  player->ReleaseTargetTexture();
  videoPlayer = {};
}

void UIPanel_BarrackMain::OnClickBtn_MakeTeam() {
  // The screen is looked up by name, with UIPanel as the base type, so this file needs no include
  // of it. That screen turns the camera back to BARRACK_MAIN itself when it closes.
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_BarrackMakeTeam_New", Arvelin::UIPanel::StaticType()),
                        std::nullopt);
  if (EventManager* events = EventManager::inst()) events->OnBarrackChangeCamera("BARRACK_MAKE");
}

// Undoes the barrack step by step: connection, window, player data, the characters in the hall,
// then the title. The client closes the connection itself here, the case that StartGame's reply
// handler tells apart from a lost one.
void UIPanel_BarrackMain::ReturnBarrack() {
  NetworkManager::inst().Disconnect(eNetServerType::GAME, false);
  UIManager::CloseWindow(false);
  if (DataManager* data = DataManager::inst()) data->InitializeData();
  if (EventManager* events = EventManager::inst()) events->OnCallEvent(eEventType::BARRACK_CHARACTER_DESTROY);
  if (StartGameMode* start = GameMode::startMode()) start->StartStepSequence(StartGameMode::eStep::Title);
  BarrackRoad::SetStage(BarrackRoad::eStage::NONE);
}

void UIPanel_BarrackMain::Back(engine::AnyArgs args_) {
  engine::VideoPlayer* player = videoPlayer.Get();
  // While the opening plays, back means skip: it ends the wait in GotoZoneWorld and the road into
  // the world goes on. At any other time it leaves for the title.
  if (barrackmain::IsOpeningDue() && player && player->enabled() && !player->clip.empty() && player->isPlaying()) {
    _isEndOpeningMovie = true;
    return;
  }
  Arvelin::UIPanel::Back(std::move(args_));
  ReturnBarrack();
}

}  // namespace VORN
