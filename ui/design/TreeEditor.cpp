// The tree editor: the ship's composition edited through treeShip.
//
//   tNodeNameDelegate, tShipTreeWidget   the gestures: drag, rename in place, keys, menu key
//   tTreeEditor, PopupTreeMenu           the tree, the popup menu and the wiring
//   treeShipMouseDown / MouseUp / Edited press, drop and rename
//   popNewmastClick, AddNewSail          new parts, placed on their mast
//   popDeleteClick, DeleteMast, ...Sail  deleting parts with what stands on them
//   MoveSail, MoveMast                   re-hanging a sail, re-seating a mast

#include "TreeEditor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "NamedWidget.h"
#include "Prompter.h"
#include "ShipTree.h"
#include "ShownText.h"
#include "Text1252.h"
#include "TreeKeys.h"

// --- The gestures

namespace {

constexpr std::array TreeKeys = {
    tTreeKey{Qt::Key_F2, "Rename the selected ship, mast or sail (also a slow second click)"},
    tTreeKey{Qt::Key_Delete, "Delete the selected mast or sail"},
    tTreeKey{Qt::Key_Escape, "Cancel dragging a mast or sail", true},
};

}  // namespace

std::span<const tTreeKey> ShipTreeKeys() { return TreeKeys; }

// Hands an edited name to the tree instead of writing it into the node: the window decides
// whether the name is taken.
class tNodeNameDelegate final : public QStyledItemDelegate {
 public:
  explicit tNodeNameDelegate(tShipTreeWidget& tree) : QStyledItemDelegate(&tree), mTree(tree) {}

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) mTree.CommitName(index, line->text());
  }

 private:
  tShipTreeWidget& mTree;
};

tShipTreeWidget::tShipTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // Qt's own drag would move the nodes by itself; the window moves the parts and their nodes.
  setDragEnabled(false);
  setItemDelegate(new tNodeNameDelegate(*this));
  mDragScroll.setInterval(50);
  connect(&mDragScroll, &QTimer::timeout, this, &tShipTreeWidget::ScrollWhileDragging);
}

int tShipTreeWidget::NamesWidth() const {
  return std::max(sizeHintForColumn(0), 0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void tShipTreeWidget::CommitName(const QModelIndex& index, const QString& text) {
  if (QTreeWidgetItem* node = itemFromIndex(index)) emit NodeEdited(node, text);
}

bool tShipTreeWidget::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // While the tree has the focus, its keys beat the window's shortcuts (F2 is also a camera's).
    const auto* key = static_cast<QKeyEvent*>(e);
    const bool own = std::any_of(TreeKeys.begin(), TreeKeys.end(), [&](const tTreeKey& entry) {
      return entry.Key == key->key() && (!entry.WhileDragging || Dragging());
    });
    if (own && key->modifiers() == Qt::NoModifier) {
      e->accept();
      return true;
    }
  }
  return QTreeWidget::event(e);
}

void tShipTreeWidget::mousePressEvent(QMouseEvent* e) {
  if (Dragging()) {
    e->accept();  // other buttons wait for the drag to end
    return;
  }
  QTreeWidget::mousePressEvent(e);
  const QPoint pos = e->position().toPoint();
  mDrag = tDrag::None;
  const QTreeWidgetItem* node = itemAt(pos);
  const tTreeNodeKind kind = NodeKind(node);
  if (e->button() == Qt::LeftButton && node && node == currentItem() &&
      (kind == tTreeNodeKind::Mast || kind == tTreeNodeKind::Sail)) {
    mDrag = tDrag::Armed;
    mPressPos = pos;
  }
  emit MousePressed(e->button(), pos);
}

void tShipTreeWidget::mouseMoveEvent(QMouseEvent* e) {
  if (mDrag == tDrag::None || !(e->buttons() & Qt::LeftButton)) {
    QTreeWidget::mouseMoveEvent(e);
    return;
  }
  // Moves with the button held go to the drag, never to the selection.
  const QPoint pos = e->position().toPoint();
  if (mDrag == tDrag::Armed) {
    if ((pos - mPressPos).manhattanLength() < QApplication::startDragDistance()) return;
    mDrag = tDrag::Dragging;
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    emit DragStarted();
  }
  mDragPos = pos;
  ShowDropTarget(pos);
  // Near an edge the tree scrolls, so that a node out of sight can be reached.
  const bool nearEdge = pos.y() < autoScrollMargin() || pos.y() >= viewport()->height() - autoScrollMargin();
  if (nearEdge && !mDragScroll.isActive())
    mDragScroll.start();
  else if (!nearEdge)
    mDragScroll.stop();
}

void tShipTreeWidget::ScrollWhileDragging() {
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  bar->setValue(before + (mDragPos.y() < autoScrollMargin() ? -bar->singleStep() : bar->singleStep()));
  if (bar->value() == before) mDragScroll.stop();
  ShowDropTarget(mDragPos);
}

void tShipTreeWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (Dragging()) {
    if (e->button() != Qt::LeftButton) return;
    EndDrag();
    // The base release would take a drop back on the pressed node for a click and rename it.
    setState(QAbstractItemView::NoState);
    emit DragDropped(e->button(), e->position().toPoint());
    return;
  }
  mDrag = tDrag::None;
  QTreeWidget::mouseReleaseEvent(e);
}

void tShipTreeWidget::keyPressEvent(QKeyEvent* e) {
  if (Dragging()) {
    // Keys wait for the drag to end; Escape ends it without a drop.
    if (e->key() == Qt::Key_Escape) {
      EndDrag();
      emit DragCancelled();
    }
    return;
  }
  if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && state() != EditingState) {
    emit DeletePressed();
    return;
  }
  const QTreeWidgetItem* before = currentItem();
  QTreeWidget::keyPressEvent(e);
  if (currentItem() && currentItem() != before) emit KeySelected();
}

void tShipTreeWidget::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  // A right press has opened the popup already; the menu key opens it at the selected node.
  if (e->reason() == QContextMenuEvent::Mouse || !currentItem()) return;
  scrollToItem(currentItem());
  const QRect rect = visualItemRect(currentItem());
  emit ContextMenuRequested(viewport()->mapToGlobal(QPoint(rect.left() + rect.height() / 2, rect.bottom())));
}

void tShipTreeWidget::paintEvent(QPaintEvent* e) {
  QTreeWidget::paintEvent(e);
  if (!Dragging() || !mDropTarget.isValid()) return;
  // Outline the node the dragged one would go under, as Qt marks a drop on an item.
  QPainter painter(viewport());
  QStyleOption option;
  option.initFrom(this);
  option.rect = visualRect(mDropTarget);
  option.rect.setLeft(0);
  option.rect.setRight(viewport()->width() - 1);
  style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &option, &painter, this);
}

void tShipTreeWidget::ShowDropTarget(const QPoint& pos) {
  QTreeWidgetItem* under = viewport()->rect().contains(pos) ? itemAt(pos) : nullptr;
  QTreeWidgetItem* target = DropTarget(currentItem(), under);
  const QPersistentModelIndex index(target ? indexFromItem(target) : QModelIndex());
  if (index != mDropTarget) {
    mDropTarget = index;
    viewport()->update();
  }
  QApplication::changeOverrideCursor(target ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void tShipTreeWidget::EndDrag() {
  if (Dragging()) QApplication::restoreOverrideCursor();
  mDragScroll.stop();
  mDrag = tDrag::None;
  mDropTarget = QPersistentModelIndex();
  viewport()->update();
}

// --- The window's tree editor

namespace {

// The six new-sail commands. Dimensions are factors of the mast's length; the anchor lies on
// the mast at AnchorHeight along it, three quarters of its diameter fore (+1) or aft (-1).
struct tNewSail {
  tSailKind Kind;
  const char* Caption;
  const char* Edit;  // the undo step's name
  int ReefCount;
  std::optional<double> HeadWidth;  // none: the constructor's 0
  double FootWidth;
  double Height;
  double AnchorHeight;
  double Side;
};

constexpr std::array<tNewSail, 6> NewSails{{
    {skCourse, "&Course", "New course", 1, 0.5, 0.5, 0.8, 0.9, +1.0},
    {skSquare, "S&quare sail", "New square sail", 3, 0.4, 0.5, 0.8, 0.9, +1.0},
    {skGaff, "&Gaff sail", "New gaff sail", 1, 0.6, 0.7, 0.8, 0.7, -1.0},
    {skLateen, "&Lateen sail", "New lateen sail", 0, std::nullopt, 1.0, 0.8, 0.5, +1.0},
    {skStay, "Sta&y sail", "New stay sail", 0, 0.25, 0.7, 0.5, 0.8, +1.0},
    {skJib, "&Jib", "New jib", 0, std::nullopt, 0.7, 0.8, 0.9, +1.0},
}};

const tNewSail& NewSailOf(int kind) {
  return *std::find_if(NewSails.begin(), NewSails.end(), [kind](const tNewSail& row) { return row.Kind == kind; });
}

// The name as the ship file keeps it: Windows-1252 bytes on one line; none when it cannot be.
std::optional<std::string> StoredName(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    const std::optional<char> byte = ToWindows1252(c);
    if (!byte || *byte == '\r' || *byte == '\n') return std::nullopt;
    bytes += *byte;
  }
  return bytes;
}

QString Counted(int count, const QString& one, const QString& many) {
  return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

}  // namespace

tTreeEditor::tTreeEditor(tShipDocument& document, tPrompter& prompter, QWidget& window)
    : mDocument(document), mPrompter(prompter), mWindow(window) {
  setObjectName(QStringLiteral("TreeEditor"));
  treeShip = Named<tShipTreeWidget>("treeShip");
  treeShip->setHeaderHidden(true);
  treeShip->setColumnCount(1);
  treeShip->setIndentation(19);
  // Long names scroll sideways instead of being cut short.
  treeShip->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  treeShip->header()->setStretchLastSection(false);

  const auto item = [](QMenu& menu, const char* name, const QString& caption) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  poptreeShip = new QMenu(&mWindow);
  poptreeShip->setObjectName(QStringLiteral("poptreeShip"));
  popNewmast = item(*poptreeShip, "popNewmast", QStringLiteral("New &mast"));
  popNewsail = poptreeShip->addMenu(QStringLiteral("New &sail"));
  popNewsail->setObjectName(QStringLiteral("popNewsail"));
  popCourse = item(*popNewsail, "popCourse", QString::fromLatin1(NewSailOf(skCourse).Caption));
  popSquaresail = item(*popNewsail, "popSquaresail", QString::fromLatin1(NewSailOf(skSquare).Caption));
  N3 = popNewsail->addSeparator();
  N3->setObjectName(QStringLiteral("N3"));
  popGaffsail = item(*popNewsail, "popGaffsail", QString::fromLatin1(NewSailOf(skGaff).Caption));
  popLateenSail = item(*popNewsail, "popLateenSail", QString::fromLatin1(NewSailOf(skLateen).Caption));
  popStaysail = item(*popNewsail, "popStaysail", QString::fromLatin1(NewSailOf(skStay).Caption));
  popJib = item(*popNewsail, "popJib", QString::fromLatin1(NewSailOf(skJib).Caption));
  N2 = poptreeShip->addSeparator();
  N2->setObjectName(QStringLiteral("N2"));
  popDelete = item(*poptreeShip, "popDelete", QStringLiteral("&Delete"));
  popDelete->setShortcut(QKeySequence::Delete);  // shown in the menu; the tree takes the key

  connect(popNewmast, &QAction::triggered, this, &tTreeEditor::popNewmastClick);
  connect(popCourse, &QAction::triggered, this, &tTreeEditor::popNewCourseClick);
  connect(popSquaresail, &QAction::triggered, this, &tTreeEditor::popNewSquareSailClick);
  connect(popGaffsail, &QAction::triggered, this, &tTreeEditor::popNewGaffsailClick);
  connect(popLateenSail, &QAction::triggered, this, &tTreeEditor::popNewLateenSailClick);
  connect(popStaysail, &QAction::triggered, this, &tTreeEditor::popNewStaySailClick);
  connect(popJib, &QAction::triggered, this, &tTreeEditor::popNewJibSailClick);
  connect(popDelete, &QAction::triggered, this, &tTreeEditor::popDeleteClick);

  connect(treeShip, &tShipTreeWidget::MousePressed, this, &tTreeEditor::treeShipMouseDown);
  connect(treeShip, &tShipTreeWidget::DragStarted, this, [this] { DraggingSail = true; });
  connect(treeShip, &tShipTreeWidget::DragDropped, this, &tTreeEditor::treeShipMouseUp);
  connect(treeShip, &tShipTreeWidget::DragCancelled, this, [this] { DraggingSail = false; });
  connect(treeShip, &tShipTreeWidget::NodeEdited, this, &tTreeEditor::treeShipEdited);
  connect(treeShip, &tShipTreeWidget::DeletePressed, this, &tTreeEditor::popDeleteClick);
  connect(treeShip, &tShipTreeWidget::ContextMenuRequested, this, &tTreeEditor::PopupTreeMenu);
  connect(treeShip, &tShipTreeWidget::KeySelected, this, &tTreeEditor::PanelRequested);

  connect(&mDocument, &tShipDocument::ShipAboutToBeReplaced, this, &tTreeEditor::OnShipAboutToBeReplaced);
  connect(&mDocument, &tShipDocument::ShipReplaced, this, &tTreeEditor::OnShipReplaced);
}

void tTreeEditor::OnShipAboutToBeReplaced() {
  // The nodes point into the old ship: they go first. The selected node is found again after
  // undo and redo by what it carries.
  mSelectedKey = mDocument.Ship() ? KeyOf(*mDocument.Ship(), treeShip->currentItem()) : tTreeNodeKey{};
  treeShip->clear();
}

void tTreeEditor::OnShipReplaced(tShipDocument::tReplace how) {
  tShip* ship = mDocument.Ship();
  if (!ship) return;
  BuildShipTree(*treeShip, *ship, mDocument.Outline());
  treeShip->expandAll();  // the whole rig at a glance
  if (how != tShipDocument::tReplace::Restored || mSelectedKey.Kind == tTreeNodeKind::None) {
    SelectRoot();
    return;
  }
  // The same node again; when its part is gone, the ship.
  QTreeWidgetItem* node = NodeOfKey(*treeShip, *ship, mSelectedKey);
  treeShip->setCurrentItem(node ? node : treeShip->topLevelItem(0));
  emit PanelRequested();
}

void tTreeEditor::SelectRoot() {
  QTreeWidgetItem* root = treeShip->topLevelItem(0);
  if (!root) return;
  treeShip->setCurrentItem(root);
  emit PanelRequested();
}

void tTreeEditor::SelectPart(const tShipPart* part) {
  QTreeWidgetItem* node = part ? FindPartNode(*treeShip, part) : nullptr;
  if (!node) return;
  treeShip->setCurrentItem(node);
  treeShip->scrollToItem(node);
  emit PanelRequested();
}

void tTreeEditor::ShowTreeEdit(tShipChanges changes, const QString& what) {
  emit PanelRequested();
  mDocument.Edited(changes | tShipChange::Shape, what, {}, OutlineOf(*treeShip, *mDocument.Ship()));
}

void tTreeEditor::PopupTreeMenu(const QPoint& globalPos) {
  const tTreeNodeKind kind = NodeKind(treeShip->currentItem());
  if (kind != tTreeNodeKind::Ship && kind != tTreeNodeKind::Mast && kind != tTreeNodeKind::Sail) return;
  popNewmast->setEnabled(kind != tTreeNodeKind::Sail);
  popNewsail->menuAction()->setEnabled(kind == tTreeNodeKind::Mast);
  popDelete->setEnabled(kind != tTreeNodeKind::Ship);
  poptreeShip->popup(globalPos);
}

void tTreeEditor::treeShipMouseDown(Qt::MouseButton Button, const QPoint& Pos) {
  if (!treeShip->currentItem()) return;
  // The press has selected the node under the pointer, also a right press: its panel is shown.
  if (Button != Qt::LeftButton && Button != Qt::RightButton) return;
  emit PanelRequested();
  if (Button == Qt::RightButton) PopupTreeMenu(treeShip->viewport()->mapToGlobal(Pos));
}

void tTreeEditor::treeShipMouseUp(Qt::MouseButton Button, const QPoint& Pos) {
  (void)Button;
  if (!DraggingSail) return;
  DraggingSail = false;
  QTreeWidgetItem* dragged = treeShip->currentItem();
  QTreeWidgetItem* under = treeShip->viewport()->rect().contains(Pos) ? treeShip->itemAt(Pos) : nullptr;
  QTreeWidgetItem* target = DropTarget(dragged, under);
  if (!target)
    emit PanelRequested();
  else if (NodeSail(dragged))
    MoveSail(dragged, target);
  else
    MoveMast(dragged, target);
}

void tTreeEditor::treeShipEdited(QTreeWidgetItem* Node, const QString& S) {
  const tTreeNodeKind kind = NodeKind(Node);
  if (!mDocument.HasShip() || (kind != tTreeNodeKind::Ship && kind != tTreeNodeKind::Mast && kind != tTreeNodeKind::Sail)) return;
  std::string& name = kind == tTreeNodeKind::Ship ? NodeObject(Node).Ship->Name : NodeObject(Node).Part->Name;
  if (S.trimmed().isEmpty()) return;  // a blank name is refused: the node keeps the old one
  const std::optional<std::string> stored = StoredName(S);
  if (!stored) {
    // Told once the editor has closed: a box opened while it commits would commit it again.
    QTimer::singleShot(0, this, [this, S] {
      mPrompter.ShowError(&mWindow, QStringLiteral("The name \"%1\" cannot be kept: a ship file holds names on one line, "
                                                "in the characters of the Windows-1252 code page.")
                                     .arg(ShownFileText(S, tFileTextPart::Whole)));
    });
    return;
  }
  if (*stored == name) return;
  name = *stored;
  Node->setText(0, FromWindows1252(name));
  if (Node == treeShip->currentItem()) emit PanelRequested();  // its title is the name
  mDocument.Edited(tShipChange::Name | tShipChange::Sails, QStringLiteral("Rename"));
}

void tTreeEditor::popNewmastClick() {
  QTreeWidgetItem* node = treeShip->currentItem();
  const tTreeNodeKind kind = NodeKind(node);
  if (!mDocument.HasShip() || (kind != tTreeNodeKind::Ship && kind != tTreeNodeKind::Mast)) return;
  tMast* supporting = NodeMast(node);
  tMast& mast = mDocument.Ship()->AddMast(supporting);
  if (supporting) {
    // On the head of the supporting mast, along its rake, three quarters its size.
    const double length = supporting->Length;
    mast.Foot = supporting->Foot + tVector{static_cast<float>(std::cos(supporting->Angle) * length), 0.0f,
                                           static_cast<float>(std::sin(supporting->Angle) * length), 0.0f};
    mast.Length = 0.75 * length;
    mast.Diameter = 0.75 * supporting->Diameter;
  } else {
    mast.Length = 10.0;
    mast.Diameter = 0.3;
  }
  QTreeWidgetItem* mastNode = AddPartNode(*node, mast);
  mDocument.Ship()->Rebuild();
  mastNode->setText(0, FromWindows1252(mast.Name));
  node->setExpanded(true);
  treeShip->setCurrentItem(mastNode);
  ShowTreeEdit(tShipChange::Shape, QStringLiteral("New mast"));
}

void tTreeEditor::popNewCourseClick() { AddNewSail(skCourse); }
void tTreeEditor::popNewSquareSailClick() { AddNewSail(skSquare); }
void tTreeEditor::popNewGaffsailClick() { AddNewSail(skGaff); }
void tTreeEditor::popNewLateenSailClick() { AddNewSail(skLateen); }
void tTreeEditor::popNewStaySailClick() { AddNewSail(skStay); }
void tTreeEditor::popNewJibSailClick() { AddNewSail(skJib); }

void tTreeEditor::AddNewSail(int Kind) {
  QTreeWidgetItem* mastNode = treeShip->currentItem();
  tMast* mast = NodeMast(mastNode);
  if (!mDocument.HasShip() || !mast) return;
  const tNewSail& row = NewSailOf(Kind);
  tSail& sail = mDocument.Ship()->AddSail(Kind, *mast);
  const double length = mast->Length;
  sail.ReefCount = row.ReefCount;
  if (row.HeadWidth) sail.HeadWidth = *row.HeadWidth * length;
  sail.FootWidth = row.FootWidth * length;
  sail.Heights[0] = row.Height * length;
  const double along = static_cast<float>(row.AnchorHeight * length);
  sail.Anchor = mast->Foot + tVector{static_cast<float>(std::cos(mast->Angle) * along + row.Side * 0.75 * mast->Diameter),
                                     0.0f, static_cast<float>(std::sin(mast->Angle) * along), 0.0f};
  QTreeWidgetItem* sailNode = AddPartNode(*mastNode, sail, 0);
  mDocument.Ship()->Rebuild();
  sailNode->setText(0, FromWindows1252(sail.Name));
  mastNode->setExpanded(true);
  treeShip->setCurrentItem(sailNode);
  ShowTreeEdit(tShipChange::Sails, QString::fromLatin1(row.Edit));
}

void tTreeEditor::popDeleteClick() {
  QTreeWidgetItem* node = treeShip->currentItem();
  tMast* mast = NodeMast(node);
  tSail* sail = NodeSail(node);
  if (!mDocument.HasShip() || (!mast && !sail)) return;
  if (mast) {
    const tShip::tCarried carried = mDocument.Ship()->CarriedBy(*mast);
    QStringList what;
    if (carried.Masts > 0) what << Counted(carried.Masts, QStringLiteral("mast"), QStringLiteral("masts"));
    if (carried.Sails > 0) what << Counted(carried.Sails, QStringLiteral("sail"), QStringLiteral("sails"));
    if (!what.isEmpty() &&
        mPrompter.Confirm(&mWindow, QStringLiteral("Delete mast '%1' with %2 standing on it?")
                                     .arg(ShownFileText(FromWindows1252(mast->Name), tFileTextPart::Whole),
                                          what.join(QStringLiteral(" and ")))) != QMessageBox::Yes)
      return;
  }
  const QString what = mast ? QStringLiteral("Delete mast") : QStringLiteral("Delete sail");
  // The root is selected first, so that the selection never rests on a node about to go.
  treeShip->setCurrentItem(treeShip->topLevelItem(0));
  if (mast)
    DeleteMast(mast);
  else
    DeleteSail(sail);
  mDocument.Ship()->Rebuild();
  ShowTreeEdit(tShipChange::Sails, what);
}

void tTreeEditor::DeleteMast(tMast* M) {
  if (!M) return;
  mDocument.Ship()->DeleteMast(*M);
  RemoveLostNodes(*treeShip, *mDocument.Ship());
}

void tTreeEditor::DeleteSail(tSail* S) {
  if (!S) return;
  mDocument.Ship()->DeleteSail(*S);
  RemoveLostNodes(*treeShip, *mDocument.Ship());
}

void tTreeEditor::MoveSail(QTreeWidgetItem* SailNode, QTreeWidgetItem* MastNode) {
  tSail* sail = NodeSail(SailNode);
  tMast* mast = NodeMast(MastNode);
  if (!sail || !mast) return;
  const bool rehung = mDocument.Ship()->MoveSail(*sail, *mast);
  MoveNode(*SailNode, *MastNode, 0);
  if (!rehung) {
    mDocument.SetOutline(OutlineOf(*treeShip, *mDocument.Ship()));
    emit PanelRequested();
    return;
  }
  mDocument.Ship()->Rebuild();
  ShowTreeEdit(tShipChange::Shape, QStringLiteral("Move sail"));
}

void tTreeEditor::MoveMast(QTreeWidgetItem* MastNode, QTreeWidgetItem* TargetNode) {
  tMast* mast = NodeMast(MastNode);
  tMast* onto = NodeMast(TargetNode);
  const bool ontoShip = NodeKind(TargetNode) == tTreeNodeKind::Ship;
  if (!mast || (!onto && !ontoShip) || (onto && (onto == mast || StandsOn(*onto, *mast)))) return;
  // Dropped on what it stands on already, it keeps its place: only the node moves.
  const bool reseated = mDocument.Ship()->MoveMast(*mast, onto);
  MoveNode(*MastNode, *TargetNode, -1);
  if (!reseated) {
    mDocument.SetOutline(OutlineOf(*treeShip, *mDocument.Ship()));
    emit PanelRequested();
    return;
  }
  mDocument.Ship()->Rebuild();
  ShowTreeEdit(tShipChange::Shape, QStringLiteral("Move mast"));
}
