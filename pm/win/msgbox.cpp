// Message boxes: Qt's box with German buttons.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "pm/win/internal.h"
#include "pm/win/testhooks.h"

using namespace pm;

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ text, PCSZ title, ULONG id, ULONG style) {
  if (!QApplication::instance()) return MBID_ERROR;
  struct Choice {
    const char* label;
    QMessageBox::ButtonRole role;
    ULONG result;
  };
  std::vector<Choice> choices;
  // The low four bits choose the buttons; a value not listed here gets a single OK.
  switch (style & 0x000F) {
    case MB_OKCANCEL:
      choices = {{"~OK", QMessageBox::AcceptRole, MBID_OK}, {"~Abbrechen", QMessageBox::RejectRole, MBID_CANCEL}};
      break;
    case MB_YESNO:
      choices = {{"~Ja", QMessageBox::YesRole, MBID_YES}, {"~Nein", QMessageBox::NoRole, MBID_NO}};
      break;
    default:
      choices = {{"~OK", QMessageBox::AcceptRole, MBID_OK}};
      break;
  }
  // The buttons and results lists are filled in the order of choices, so one index fits all of
  // them, including the buttons added to the box below.
  MsgBoxInfo info{hwndOwner, title ? title : "", text ? text : "", id, style, {}, {}};
  for (const Choice& c : choices) {
    info.buttons.push_back(ToQt(c.label, true).toStdString());
    info.results.push_back(c.result);
  }
  // An installed hook answers in place of the box, and is asked before the platform check so that
  // it also works offscreen, where exec would wait for ever.
  if (TestHooks().messageBox) return TestHooks().messageBox(info);
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    std::fprintf(stderr, "message box %u has no one to answer it on the offscreen platform\n",
                 static_cast<unsigned>(id));
    return MBID_ERROR;
  }

  Window* owner = hwndOwner == HWND_DESKTOP ? nullptr : Find(hwndOwner);
  QWidget* parent = owner && owner->widget ? owner->widget->window() : nullptr;
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(ToQt(info.title));
  box->setText(ToQt(info.text));
  // Without this Qt would guess the format and could treat text that looks like markup as rich
  // text.
  box->setTextFormat(Qt::PlainText);
  switch (style & 0x00F0) {
    case MB_QUERY: box->setIcon(QMessageBox::Question); break;
    case MB_WARNING: box->setIcon(QMessageBox::Warning); break;
    case MB_INFORMATION: box->setIcon(QMessageBox::Information); break;
    case MB_ERROR: box->setIcon(QMessageBox::Critical); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  std::vector<QAbstractButton*> buttons;
  for (const Choice& c : choices) buttons.push_back(box->addButton(ToQt(c.label, true), c.role));
  // Enter takes the first choice and Escape the last: for MB_YESNO these are MBID_YES and MBID_NO,
  // for a lone OK both are MBID_OK.
  box->setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  box->setEscapeButton(buttons.back());

  // The window that was active gets the keyboard back when the box is gone,
  // as a window manager would give it; where there is none (Xvfb, the run
  // command's VNC display) nothing else would, and its mnemonics would not
  // answer.
  const QPointer<QWidget> active = QApplication::activeWindow();
  box->exec();
  if (active && active->isVisible()) active->activateWindow();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box->clickedButton() == buttons[i]) return info.results[i];
  // Reached when no listed button was clicked; it counts as the last choice, the same as Escape.
  return info.results.back();
}
