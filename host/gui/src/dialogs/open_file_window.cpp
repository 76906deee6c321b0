#include "dialogs/open_file_window.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "dialogs/dialog_font.hpp"
#include "dialogs/message_box_window.hpp"
#include "dialogs/shown_window.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_window.hpp"
#include "platform/interrupts.hpp"
#include "platform/module.hpp"

namespace host::gui {
namespace fs = std::filesystem;
namespace {

// The window's own texts, in the language of the plug-in's resources, as
// the system's file dialog speaks the user's language.
struct WindowTexts {
  const char* lookIn;
  const char* fileName;
  const char* fileType;
  const char* ok;
  const char* cancel;
  const char* notFound;        // %s: the path
  const char* folderNotFound;  // %s: the folder
};
constexpr WindowTexts kEnglish = {"Look in: ", "File &name:", "Files of &type:", "OK", "Cancel",
                                  "File not found: %s. Check the name and try again.",
                                  "Folder not found: %s. Check the name and try again."};
constexpr WindowTexts kSimplifiedChinese = {"查找范围: ", "文件名(&N):", "文件类型(&T):", "确定", "取消",
                                            "找不到文件: %s。请检查文件名后重试。",
                                            "找不到文件夹: %s。请检查文件夹名后重试。"};

const WindowTexts& Texts() { return platform::ResourceLanguage() == "zh-CN" ? kSimplifiedChinese : kEnglish; }

std::string Filled(const char* text, const std::string& path) {
  std::string out(text);
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, path);
  return out;
}

// Why the name cannot be taken, in the window's words where the system's
// own dialog has them; the platform's check for the rest.
std::optional<std::string> Refusal(const platform::OpenFileRequest& request, const std::string& path) {
  std::error_code ec;
  if ((request.flags & OFN_FILEMUSTEXIST) != 0 && !path.empty() && !fs::is_regular_file(path, ec)) {
    const fs::path folder = fs::path(path).parent_path();
    if ((request.flags & OFN_PATHMUSTEXIST) != 0 && !folder.empty() && !fs::is_directory(folder, ec)) {
      return Filled(Texts().folderNotFound, folder.string());
    }
    return Filled(Texts().notFound, path);
  }
  return platform::CheckOpenFileAnswer(request, path);
}

// The file name box: what is typed into it is text, whatever letter; its
// access key works with Alt alone. It has the focus, its text all selected,
// when the window opens and after every message.
class NameBox : public Fl_Input {
 public:
  NameBox(int x, int y, int w, int h, const char* label) : Fl_Input(x, y, w, h, label) {}
  int handle(int event) override {
    if (event == FL_SHORTCUT && (Fl::event_state() & FL_ALT) == 0) return 0;
    return Fl_Input::handle(event);
  }
  void TakeFocusSelected() {
    take_focus();
    position(size(), 0);
  }
};

// Cuts a filter's patterns at ";" and drops empty ones: "*.txt;*.*;" gives "*.txt" and "*". The
// rewriting matters because fnmatch would want a dot in the name for "*.*". An empty string gives
// an empty list, which lets no file through.
std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> list;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string one = patterns.substr(start, end - start);
    if (one == "*.*") one = "*";  // every file, as the system means it
    if (!one.empty()) list.push_back(one);
    start = end + 1;
  }
  return list;
}

// The window: the folder, its subfolders and the files the chosen filter
// lets through, a file name box and the filter list.
class OpenFileWindow : public Fl_Double_Window {
 public:
  OpenFileWindow(const platform::OpenFileRequest& request, const DialogFont& font, const ShownObserver& observer)
      : Fl_Double_Window(460, 340), request_(request), observer_(observer) {
    copy_label(request.title.c_str());
    folderBox_ = new Fl_Box(10, 8, 440, 22);
    folderBox_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    list_ = new Fl_Hold_Browser(10, 34, 440, 200);
    list_->callback(&OpenFileWindow::Listed, this);
    name_ = new NameBox(110, 244, 340, 24, Texts().fileName);
    types_ = new Fl_Choice(110, 274, 340, 24, Texts().fileType);
    for (const platform::FileFilter& f : request.filters) {
      // "/" and "&" are the menu's own marks.
      std::string item;
      for (char c : f.description) {
        if (c == '/' || c == '&' || c == '\\' || c == '_') item += '\\';
        item += c;
      }
      types_->add(item.c_str());
    }
    if (request.filters.empty()) types_->add("*");
    types_->value(0);
    types_->callback(&OpenFileWindow::Refilter, this);
    auto* ok = new Fl_Button(290, 306, 76, 26, Texts().ok);
    ok->callback(&OpenFileWindow::Accept, this);
    auto* cancel = new Fl_Button(374, 306, 76, 26, Texts().cancel);
    cancel->callback(&OpenFileWindow::Cancel, this);
    for (Fl_Widget* w : {static_cast<Fl_Widget*>(folderBox_), static_cast<Fl_Widget*>(name_),
                         static_cast<Fl_Widget*>(types_), static_cast<Fl_Widget*>(ok), static_cast<Fl_Widget*>(cancel)}) {
      w->labelfont(font.face);
      w->labelsize(font.size);
    }
    name_->textfont(font.face);
    name_->textsize(font.size);
    list_->textfont(font.face);
    list_->textsize(font.size);
    callback(&OpenFileWindow::Cancel, this);
    end();
    set_modal();

    std::error_code ec;
    folder_ = request.initialFolder;
    if (folder_.empty() || !fs::is_directory(folder_, ec)) folder_ = ".";
    name_->value(request.startName.c_str());
    Fill();
  }

  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      if (Fl::event_key() == FL_Escape) return Cancel(this, this), 1;
      if (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) return Accept(this, this), 1;
    }
    // A key no control took is an access key only with Alt: a letter typed
    // anywhere never moves the focus or opens the filter list.
    if (event == FL_SHORTCUT && (Fl::event_state() & FL_ALT) == 0) return 0;
    return Fl_Double_Window::handle(event);
  }

  void FocusTheName() { name_->TakeFocusSelected(); }

  bool done = false;
  std::optional<std::string> answer;

 private:
  void Fill() {
    folderBox_->copy_label((Texts().lookIn + folder_.string()).c_str());
    list_->clear();
    std::vector<std::string> folders{".."}, files;
    const std::size_t filter = static_cast<std::size_t>(std::max(0, types_->value()));
    const std::vector<std::string> patterns =
        filter < request_.filters.size() ? SplitPatterns(request_.filters[filter].patterns) : std::vector<std::string>{"*"};
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
      const std::string name = e.path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      if (e.is_directory(ec)) {
        folders.push_back(name);
        continue;
      }
      for (const std::string& p : patterns) {
        if (fnmatch(p.c_str(), name.c_str(), 0) == 0) {
          files.push_back(name);
          break;
        }
      }
    }
    std::sort(folders.begin() + 1, folders.end());
    std::sort(files.begin(), files.end());
    for (const std::string& f : folders) list_->add(("@b" + f + "/").c_str());
    for (const std::string& f : files) list_->add(("@." + f).c_str());
  }

  // The name box's text as a path: a relative name is taken in the folder.
  fs::path Named() const {
    const fs::path typed(name_->value());
    return typed.is_absolute() ? typed : folder_ / typed;
  }

  static void Listed(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenFileWindow*>(data);
    const int line = self->list_->value();
    if (line <= 0) return;
    std::string text = self->list_->text(line);
    const bool isFolder = text.rfind("@b", 0) == 0;
    text = text.substr(2);
    if (isFolder) {
      if (Fl::event_clicks() == 0) return;  // a folder opens on a double click
      text.pop_back();
      // Normalizing folds ".." away: "/data/runs" becomes "/data/". From "." it gives "..", and
      // then "../..", so a relative folder can climb too.
      self->folder_ = (self->folder_ / text).lexically_normal();
      if (self->folder_.empty()) self->folder_ = ".";
      self->Fill();
      return;
    }
    self->name_->value(text.c_str());
    if (Fl::event_clicks() != 0) Accept(self, self);
  }

  static void Refilter(Fl_Widget*, void* data) { static_cast<OpenFileWindow*>(data)->Fill(); }

  static void Accept(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenFileWindow*>(data);
    if (*self->name_->value() == '\0') return;
    std::error_code ec;
    const fs::path named = self->Named();
    if (fs::is_directory(named, ec)) {
      // A folder typed in: go there.
      self->folder_ = named.lexically_normal();
      self->name_->value("");
      self->Fill();
      return;
    }
    const std::string path = platform::WithDefaultExtension(self->request_, named.string());
    if (const std::optional<std::string> why = Refusal(self->request_, path)) {
      // As the system's own dialog: say why, and let the user choose again,
      // the name ready to be typed over.
      RunMessageBoxWindow(
          platform::MessageBoxRequest{self->request_.owner, *why, self->request_.title, MB_OK, MB_ICONWARNING},
          self->observer_);
      self->show();
      self->FocusTheName();
      return;
    }
    self->answer = path;
    self->done = true;
  }

  static void Cancel(Fl_Widget*, void* data) {
    auto* self = static_cast<OpenFileWindow*>(data);
    self->answer.reset();
    self->done = true;
  }

  const platform::OpenFileRequest& request_;
  const ShownObserver& observer_;
  fs::path folder_;
  Fl_Box* folderBox_;
  Fl_Hold_Browser* list_;
  NameBox* name_;
  Fl_Choice* types_;
};

}  // namespace

std::optional<std::string> RunOpenFileWindow(const platform::OpenFileRequest& request, const ShownObserver& observer) {
  const DialogFont font = ChooseTextFont(request.title, request.filters.empty() ? "" : request.filters[0].description, 9);
  OpenFileWindow window(request, font, observer);
  // Over the window that asks, else in the middle of the screen.
  int x = (Fl::w() - window.w()) / 2, y = (Fl::h() - window.h()) / 2;
  if (Fl_Window* owner = Fl::first_window(); owner != nullptr && platform::DialogFromHandle(request.owner) != nullptr) {
    x = owner->x() + (owner->w() - window.w()) / 2;
    y = owner->y() + (owner->h() - window.h()) / 2;
  }
  window.position(std::max(0, x), std::max(0, y));
  window.show();
  window.FocusTheName();
  Fl::flush();
  if (observer) {
    observer(ShownAs(&window, ShownWindow::Kind::OpenFile, request.title));
  }
  // An interrupted run's question is left unanswered, as when cancelled.
  while (!window.done && window.shown() && platform::PendingInterrupt() == 0) Fl::wait(0.1);
  window.hide();
  Fl::flush();
  return window.answer;
}

}  // namespace host::gui
