/*
 * Builds the Help menu and gathers its key list from the key tables and the menus as they stand
 * when asked. The object keeps references and pointers to the menu bar, popup menus, prompter and
 * window, so these must stay alive as long as its commands can run. KeyRows flattens tables and
 * menu actions into rows, and KeysAndMouse1Click turns the rows into a tree, opening a heading
 * wherever the group changes; the order of the rows is therefore also the layout.
 */
#include "HelpMenu.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "InstalledData.h"
#include "Prompter.h"
#include "TreeKeys.h"
#include "ViewKeys.h"

const QString tHelpMenu::TreeKeysGroup = QStringLiteral("Ship tree");

namespace {

// Turns a menu text into plain words. The doubled "&&" is parked as \x01 while the single mnemonic
// marks are removed, then comes back as one "&": "Load && &save..." becomes "Load & save".
QString Caption(const QAction& action) {
  QString text = action.text();
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
  return text.remove(QStringLiteral("..."));
}

QString KeysText(const QList<QKeySequence>& keys) {
  QStringList texts;
  for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
  return texts.join(QStringLiteral(", "));
}

// The shortcuts of `menu` and its submenus, under `group`.
void AddShortcuts(const QMenu& menu, const QString& group, QList<tHelpMenu::tKeyRow>& rows) {
  for (const QAction* action : menu.actions()) {
    // A submenu is entered with the same group, so its entries appear under the top menu's
    // heading. Its own action yields no row, even if it had a shortcut.
    if (action->menu()) {
      AddShortcuts(*action->menu(), group, rows);
    } else if (!action->shortcuts().isEmpty()) {
      rows.append({group, KeysText(action->shortcuts()), Caption(*action)});
    }
  }
}

}  // namespace

tHelpMenu::tHelpMenu(QMenuBar& menuBar, QList<tPopupMenu> popupMenus, tPrompter& prompter, QWidget& window)
    : mMenuBar(menuBar), mPopupMenus(std::move(popupMenus)), mPrompter(prompter), mWindow(window) {
  setObjectName(QStringLiteral("HelpMenu"));
  Help1 = menuBar.addMenu(QStringLiteral("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  const auto item = [this](const char* name, const QString& caption) {
    QAction* action = Help1->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  KeysAndMouse1 = item("KeysAndMouse1", QStringLiteral("&Keys and mouse"));
  UserGuide1 = item("UserGuide1", QStringLiteral("&User guide"));
  Help1->addSeparator();
  About1 = item("About1", QStringLiteral("&About Velaquin"));
  About1->setMenuRole(QAction::AboutRole);
  connect(KeysAndMouse1, &QAction::triggered, this, &tHelpMenu::KeysAndMouse1Click);
  connect(UserGuide1, &QAction::triggered, this, &tHelpMenu::UserGuide1Click);
  connect(About1, &QAction::triggered, this, &tHelpMenu::About1Click);
}

// Rows of one group must follow each other, since the dialog compares a row's group only with that
// of the current heading; a group that came back later would get a second heading.
QList<tHelpMenu::tKeyRow> tHelpMenu::KeyRows() const {
  QList<tKeyRow> rows;
  for (const tViewKey& key : ViewKeys())
    rows.append({QString::fromUtf8(key.Group), QKeySequence(key.Key).toString(QKeySequence::NativeText), QString::fromUtf8(key.Text)});
  for (const tViewGesture& gesture : ViewGestures())
    rows.append({QStringLiteral("3D view: mouse"), QString::fromUtf8(gesture.Gesture), QString::fromUtf8(gesture.Text)});
  for (const tTreeKey& key : ShipTreeKeys())
    rows.append({TreeKeysGroup, QKeySequence(key.Key).toString(QKeySequence::NativeText), QString::fromUtf8(key.Text)});
  // Read from the menu bar at each call, so menus added after this object was built are listed
  // too. A menu in which no action has a shortcut adds no rows, and so no heading.
  for (const QAction* entry : mMenuBar.actions())
    if (entry->menu()) AddShortcuts(*entry->menu(), Caption(*entry), rows);
  for (const auto& [heading, menu] : mPopupMenus) AddShortcuts(*menu, heading, rows);
  return rows;
}

void tHelpMenu::KeysAndMouse1Click() {
  // The dialog is built once and belongs to the window. Closing it only hides it, so the pointer
  // stays valid and the next call refills the same dialog.
  if (!dlgKeysAndMouse) {
    dlgKeysAndMouse = new QDialog(&mWindow);
    dlgKeysAndMouse->setObjectName(QStringLiteral("dlgKeysAndMouse"));
    dlgKeysAndMouse->setWindowTitle(QStringLiteral("Keys and mouse"));
    auto* layout = new QVBoxLayout(dlgKeysAndMouse);
    auto* list = new QTreeWidget;
    // The refill below finds the list by this name; change both together, or the lookup gives null
    // and the next use of it crashes.
    list->setObjectName(QStringLiteral("tvKeys"));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Does")});
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role in a button box, so it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, dlgKeysAndMouse, &QDialog::reject);
    layout->addWidget(buttons);
    dlgKeysAndMouse->resize(560, 520);
  }
  // Filled anew each time: the menus' shortcuts are read as they are now.
  auto* list = dlgKeysAndMouse->findChild<QTreeWidget*>(QStringLiteral("tvKeys"));
  list->clear();
  QTreeWidgetItem* group = nullptr;
  for (const tKeyRow& row : KeyRows()) {
    if (!group || group->text(0) != row.Group) {
      group = new QTreeWidgetItem(list, {row.Group});
      // Spanning and expanding act through the tree view, so the item has to be in the list
      // already, as its constructor sees to.
      group->setFirstColumnSpanned(true);
      QFont bold = group->font(0);
      bold.setBold(true);
      group->setFont(0, bold);
      group->setExpanded(true);
    }
    new QTreeWidgetItem(group, {row.Key, row.Text});
  }
  list->expandAll();
  // show() alone would leave an already open dialog behind other windows; raising and activating
  // bring it to the front.
  dlgKeysAndMouse->show();
  dlgKeysAndMouse->raise();
  dlgKeysAndMouse->activateWindow();
}

void tHelpMenu::UserGuide1Click() {
  const QString guide = UserGuideFile();
  if (guide.isEmpty()) {
    mPrompter.ShowError(&mWindow, QStringLiteral("The user guide is not installed (user-guide.html in %1).")
                                      .arg(QStringLiteral("share/doc/velaquin")));
    return;
  }
  // A false result means that the desktop could not hand the file over, so the message names the
  // path for opening it by hand.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
    mPrompter.ShowError(&mWindow, QStringLiteral("No program could be started to show the user guide. Open %1 in a web browser.")
                                      .arg(guide));
}

QString tHelpMenu::AboutText() {
  // The single arg() call fills all four places in one pass, so a "%1" inside the licence text
  // would not be replaced in turn. QT_VERSION_STR is fixed when the program is built, while
  // qVersion() asks the library loaded now, so the two can differ.
  return QStringLiteral("<h3>Velaquin %1</h3>"
                        "<p>Design historical sailing ships and sail them.</p>"
                        "<p>Licence: %2</p>"
                        "<p>Built with Qt %3, running on Qt %4.</p>")
      .arg(QStringLiteral(VELAQUIN_VERSION), QStringLiteral(VELAQUIN_LICENSE_TEXT), QStringLiteral(QT_VERSION_STR),
           QString::fromLatin1(qVersion()));
}

void tHelpMenu::About1Click() { QMessageBox::about(&mWindow, QStringLiteral("About Velaquin"), AboutText()); }
