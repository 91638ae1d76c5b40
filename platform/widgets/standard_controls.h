#pragma once
// The controls of the program's windows (see control.h for what they share).
// Colours are 0xRRGGBB; font sizes are pixels, 0 the font's ordinary size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/widgets/control.h"
#include "platform/widgets/listbox.h"

namespace platform {

// One line of editable text.
class TextField : public Control {
 public:
  TextField();
  ~TextField() override;

  std::string Text() const;
  void SetText(const std::string& text);
  int32_t LimitText() const;  // at most this many characters; 0: no limit
  void SetLimitText(int32_t characters);
  void SetTextFont(const std::string& name);
  void SetTextSize(double size);
  void SetTextColor(Color color);
  void SetBackColor(Color color);
  void SetHasBorder(bool border);
  void SetUseFocusRing(bool ring);

  // KeyDown runs before the field acts on the key, MouseDown before it acts
  // on the press; true takes the key or the press.
  std::function<bool(TextField&, const std::string& key)> KeyDown;
  std::function<bool(TextField&, int32_t x, int32_t y)> MouseDown;
  std::function<void(TextField&)> TextChange;
  std::function<void(TextField&)> GotFocus;
  std::function<void(TextField&)> LostFocus;
  virtual bool Event_KeyDown(const std::string& key);
  virtual bool Event_MouseDown(int32_t x, int32_t y);
  virtual void Event_TextChange();
  virtual void Event_GotFocus();
  virtual void Event_LostFocus();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Text the user does not edit.
class Label : public Control {
 public:
  Label();
  ~Label() override;

  std::string Text() const;
  void SetText(const std::string& text);
  void SetTextFont(const std::string& name);
  void SetTextSize(double size);
  bool Bold() const;
  void SetBold(bool bold);
  void SetTextColor(Color color);
  // 0 left, 1 centred, 2 right.
  void SetTextAlign(int32_t align);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A drawing area that shows its Backdrop picture at its top-left corner, at
// the picture's own size, with mask and Transparent applied.
class Canvas : public Control {
 public:
  Canvas();
  ~Canvas() override;

  Ref<Picture> Backdrop() const;
  void SetBackdrop(const Ref<Picture>& picture);

  // Positions are pixels from the canvas's top-left corner. MouseDown true
  // takes the press: every move until the release is reported as MouseDrag
  // (also outside the canvas) and the release as one MouseUp; false ends the
  // press there.
  std::function<bool(Canvas&, int32_t x, int32_t y)> MouseDown;
  std::function<void(Canvas&, int32_t x, int32_t y)> MouseDrag;
  std::function<void(Canvas&, int32_t x, int32_t y)> MouseUp;
  std::function<void(Canvas&, int32_t x, int32_t y)> DoubleClick;
  std::function<bool(Canvas&, const std::string& key)> KeyDown;
  std::function<void(Canvas&, const std::string& key)> KeyUp;
  virtual bool Event_MouseDown(int32_t x, int32_t y);
  virtual void Event_MouseDrag(int32_t x, int32_t y);
  virtual void Event_MouseUp(int32_t x, int32_t y);
  virtual void Event_DoubleClick(int32_t x, int32_t y);
  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_KeyUp(const std::string& key);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A rectangle with rounded corners that carries the controls placed in it.
class RoundRectangle : public Control {
 public:
  RoundRectangle();
  ~RoundRectangle() override;

  void SetOvalWidth(int32_t width);
  void SetOvalHeight(int32_t height);
  void SetBorderWidth(int32_t width);
  void SetBorderColor(Color color);
  void SetFillColor(Color color);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Tabs, each with a page of controls (Control::SetParent with the page's
// number); only the selected page's controls show.
class TabPanel : public Control {
 public:
  TabPanel();
  ~TabPanel() override;

  void Append(const std::string& caption);
  int32_t TabCount() const;
  std::string Caption(int32_t tab) const;
  int32_t Value() const;  // the selected tab, from 0
  void SetValue(int32_t tab);
  void SetTextFont(const std::string& name);
  void SetTextSize(double size);

 protected:
  bool PanelShows(int32_t panel) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A captioned frame that carries the controls placed in it; radio buttons in
// one group box exclude each other.
class GroupBox : public Control {
 public:
  GroupBox();
  ~GroupBox() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  void SetTextFont(const std::string& name);
  void SetTextSize(double size);
  void SetBold(bool bold);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One choice of several: selecting it deselects the others of its frame (or
// of the window, outside any frame). Action is raised when the user clicks it.
class RadioButton : public Control {
 public:
  RadioButton();
  ~RadioButton() override;

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  bool Value() const;
  void SetValue(bool selected);
  void SetTextFont(const std::string& name);
  void SetTextSize(double size);

  std::function<void(RadioButton&)> Action;
  virtual void Event_Action();

 protected:
  void Placed() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
