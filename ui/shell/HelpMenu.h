#pragma once
// tHelpMenu: the "&Help" menu. "Keys and mouse" lists every key of the window, grouped: the 3D
// view's keys from the table its handlers act on (ViewKeys) and the mouse in the view, the ship
// tree's own keys (ShipTreeKeys), then the shortcuts of every menu, the tree's popup menu
// included, taken from their actions. "User guide" opens the installed guide in the user's
// browser; "About Velaquin" tells the version, the licence and the Qt version.

#include <QList>
#include <QObject>
#include <QString>
#include <utility>

class QAction;
class QDialog;
class QMenu;
class QMenuBar;
class QWidget;
class tPrompter;

class tHelpMenu final : public QObject {
  Q_OBJECT

 public:
  // A menu outside the menu bar, with the heading "Keys and mouse" lists its shortcuts under.
  using tPopupMenu = std::pair<QString, const QMenu*>;

  // Adds "&Help" to `menuBar`; "Keys and mouse" lists the shortcuts of its menus and of
  // `popupMenus` too. `window` parents the dialogs.
  tHelpMenu(QMenuBar& menuBar, QList<tPopupMenu> popupMenus, tPrompter& prompter, QWidget& window);

  // One line of "Keys and mouse".
  struct tKeyRow {
    QString Group;
    QString Key;
    QString Text;
  };
  // Every line of "Keys and mouse", in the order shown.
  QList<tKeyRow> KeyRows() const;
  // The heading of the tree's own keys (ShipTreeKeys).
  static const QString TreeKeysGroup;
  // The text of "About Velaquin".
  static QString AboutText();

  QMenu* Help1;
  QAction* KeysAndMouse1;
  QAction* UserGuide1;
  QAction* About1;
  QDialog* dlgKeysAndMouse = nullptr;  // made on first use

 public slots:
  void KeysAndMouse1Click();
  void UserGuide1Click();
  void About1Click();

 private:
  QMenuBar& mMenuBar;
  QList<tPopupMenu> mPopupMenus;
  tPrompter& mPrompter;
  QWidget& mWindow;
};
