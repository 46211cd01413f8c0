#include "src/shell/class_panel.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/classroom_link/classroom_link.h"
#include "src/navigation/closes_on_back.h"
#include "src/shell/children.h"
#include "src/shell/name_field.h"
#include "src/shell/progress_store.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kGrey = engine::Color::Hex(0x4a5266);
constexpr engine::Color kBlue = engine::Color::Hex(0x4cb8f5);
constexpr engine::Color kField = engine::Color::white();
constexpr engine::Color kFocused = engine::Color::Hex(0xfff3c4);

std::string When(std::int64_t at) {
  std::time_t then = static_cast<std::time_t>(at), now = std::time(nullptr);
  std::tm thenDay{}, today{};
  localtime_r(&then, &thenDay);
  localtime_r(&now, &today);
  char text[32];
  bool sameDay = thenDay.tm_year == today.tm_year && thenDay.tm_yday == today.tm_yday;
  std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &thenDay);
  return text;
}

// A line that tells how the child's class goes, looked at once a second.
class ClassLine : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text;

  void OnEnable() override { nextLook_ = 0.0; }
  void Update() override {
    double now = engine::Time::unscaledTime();
    if (now < nextLook_) return;
    nextLook_ = now + 1.0;
    if (engine::Text* line = text.get()) line->SetText(ClassPanel::Describe(Children::Current()));
  }

 private:
  double nextLook_ = 0.0;
};

engine::Button& TextButton(engine::GameObject& parent, std::string name, const std::string& text,
                           engine::Vector2 size, engine::Vector2 at, engine::Color colour) {
  auto& button = UiKit::PictureButton(parent, std::move(name), "sprites/ui/button_pill", size, at, colour);
  button.gameObject().SetSizeDelta(size);
  UiKit::OutlinedLabel(button.gameObject(), "Text", text, 36.0f, {size.x - 30.0f, size.y}, {0.0f, 4.0f});
  UiKit::ClickSoundOnTap(button);
  return button;
}

// A field to type in, its name above it; a tap on it makes it the one the keyboard types in.
NameField& Field(engine::GameObject& card, const std::string& name, const std::string& title, float y) {
  UiKit::Label(card, name + "Title", title, 36.0f, {1080.0f, 50.0f}, {0.0f, y + 82.0f}, kGrey).alignment =
      engine::TextAlign::Left;
  auto& box = UiKit::PictureButton(card, name, "sprites/ui/button_pill", {1080.0f, 96.0f}, {0.0f, y}, kField);
  box.gameObject().SetSizeDelta({1080.0f, 96.0f});
  box.GetComponent<engine::Image>()->SetColor(kField);
  auto& text = UiKit::Label(box.gameObject(), "Text", "", 44.0f, {1020.0f, 86.0f}, {0.0f, 2.0f});
  auto& field = box.gameObject().AddComponent<NameField>();
  field.label = &text;
  field.maxLetters = ClassPanel::kLongestAddress;
  return field;
}

std::string Trimmed(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
             text.end());
  return text;
}

}  // namespace

std::string ClassPanel::Describe(std::int64_t child) {
  const ClassroomLink::Status s = ClassroomLink::status(child);
  if (s.server.empty()) return "";
  switch (s.refused) {
    case 0:
      break;
    case 404:
      return Fill(Tr("No class has the code {code}: check it with the teacher."), "code", s.code);
    case 409:
      return Tr("Another child of the class has this name: rename the child.");
    case 429:
      return Tr("The server asks to wait a minute before joining.");
    default:
      return Tr("The server turned the class code down.");
  }
  if (!s.trouble.empty())
    return s.joined ? Fill(Tr("Not reaching the class's server: {count} answers wait"), "count",
                           std::to_string(s.waiting))
                    : Fill(Tr("Not reaching the class's server at {server}"), "server", s.server);
  std::string line = !s.joined ? Tr("{class}: joining...")
                     : s.lastSent == 0
                         ? Tr("{class}: joined, nothing sent yet")
                         : Fill(Tr("{class}: joined, last sent {time}"), "time", When(s.lastSent));
  return Fill(line, "class", s.joined && !s.className.empty() ? s.className : s.code);
}

void ClassPanel::Build(engine::GameObject& canvas, engine::GameObject& page) {
  const std::int64_t child = Children::Current();
  const std::string childName = ProgressStore::ChildLabel(child);
  const ClassroomLink::Status now = ClassroomLink::status(child);

  // On the page: the class line, and the button that opens the panel.
  auto& line = UiKit::Label(page, "Class", "", 28.0f, {560.0f, 40.0f}, {-160.0f, -465.0f}, kGrey);
  page.AddComponent<ClassLine>().text = &line;
  auto& panel = canvas.CreateChild(kName);
  TextButton(page, "ClassButton", Tr("Class"), {200.0f, 64.0f}, {-580.0f, -465.0f}, kBlue)
      .AddListener([&panel] { panel.SetActive(true); });

  auto& card = UiKit::DimmedCard(panel, {1240.0f, 900.0f});
  UiKit::Label(card, "Title", Tr("A teacher's class"), 52.0f, {1100.0f, 80.0f}, {0.0f, 370.0f});
  NameField& server = Field(card, "Server", Tr("The class server's address"), 175.0f);
  NameField& code = Field(card, "Code", Tr("The class code"), -20.0f);
  server.SetName(now.server);
  code.SetName(now.code);
  NameField* fields[] = {&server, &code};
  // The other field lets the keyboard go before this one takes it.
  auto focus = [fields](NameField* on) {
    for (NameField* field : fields) {
      if (field != on) field->SetEnabled(false);
      field->gameObject().GetComponent<engine::Image>()->SetColor(field == on ? kFocused : kField);
    }
    on->SetEnabled(true);
  };
  focus(now.server.empty() ? &server : &code);
  server.gameObject().GetComponent<engine::Button>()->AddListener([focus, &server] { focus(&server); });
  code.gameObject().GetComponent<engine::Button>()->AddListener([focus, &code] { focus(&code); });
  server.submitted = [focus, &code] { focus(&code); };

  auto& status = UiKit::Label(card, "Status", ClassPanel::Describe(child), 32.0f, {1100.0f, 90.0f},
                              {0.0f, -250.0f}, kGrey);
  card.AddComponent<ClassLine>().text = &status;
  // What was typed, as the link takes it: an address with its scheme, a code without spaces.
  auto typed = [&server, &code, &status]() -> std::optional<std::pair<std::string, std::string>> {
    std::string address = Trimmed(server.name()), classCode = Trimmed(code.name());
    if (address.empty() || classCode.empty()) {
      status.SetText(Tr("Type the server's address and the class code."));
      return std::nullopt;
    }
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) address = "http://" + address;
    std::transform(classCode.begin(), classCode.end(), classCode.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::make_pair(address, classCode);
  };
  const std::string name = [child] {
    for (const ProgressStore::Child& c : ProgressStore::Children())
      if (c.id == child) return c.name;
    return std::string();
  }();
  TextButton(card, "JoinChild", Fill(Tr("Join: {name}"), "name", childName), {540.0f, 96.0f},
             {-285.0f, -135.0f}, kBlue)
      .AddListener([typed, child, name] {
        if (auto chosen = typed()) {
          ClassroomLink::JoinChild(child, chosen->first, chosen->second);
          ClassroomLink::Present(child, name);
        }
      });
  TextButton(card, "JoinDevice", Tr("Join: every child"), {540.0f, 96.0f}, {285.0f, -135.0f}, kBlue)
      .AddListener([typed, child, name] {
        if (auto chosen = typed()) {
          ClassroomLink::LeaveChild(child);  // the chosen child follows the device's class
          ClassroomLink::Join(chosen->first, chosen->second);
          ClassroomLink::Present(child, name);
        }
      });
  TextButton(card, "Leave", Tr("Leave the class"), {440.0f, 90.0f}, {-285.0f, -365.0f},
             engine::Color::Hex(0xff6f6f))
      .AddListener([child] {
        if (ClassroomLink::status(child).own)
          ClassroomLink::LeaveChild(child);
        else
          ClassroomLink::Leave();
      });
  engine::GameObject* panelObject = &panel;
  TextButton(card, "Done", Tr("Done"), {440.0f, 90.0f}, {285.0f, -365.0f}, engine::Color::Hex(0x7ed957))
      .AddListener([panelObject] { panelObject->SetActive(false); });
  panel.AddComponent<ClosesOnBack>();
  panel.SetActive(false);
}

}  // namespace wumblers
