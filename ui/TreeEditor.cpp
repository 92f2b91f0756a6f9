// The tree editor: the ship's composition edited through treeShip.
//
//   tNodeNameDelegate, tShipTreeWidget   the gestures: drag, rename in place, keys, menu key
//   CreateTreeEditor, PopupTreeMenu      the popup menu and the wiring
//   treeShipMouseDown / MouseUp / Edited press, drop and rename
//   popNewmastClick, AddNewSail          new parts, placed on their mast
//   popDeleteClick, DeleteMast, ...Sail  deleting parts with what stands on them
//   MoveSail, MoveMast                   re-hanging a sail, re-seating a mast

#include "TreeEditor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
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

#include "Prompter.h"
#include "SceneViewer.h"
#include "ShipTree.h"
#include "ShownText.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

// --- The gestures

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

void tShipTreeWidget::CommitName(const QModelIndex& index, const QString& text) {
  if (QTreeWidgetItem* node = itemFromIndex(index)) emit NodeEdited(node, text);
}

bool tShipTreeWidget::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // While the tree has the focus, its keys beat the window's shortcuts (F2 is also a camera's).
    const auto* key = static_cast<QKeyEvent*>(e);
    const bool own = key->key() == Qt::Key_F2 || key->key() == Qt::Key_Delete ||
                     (key->key() == Qt::Key_Escape && Dragging());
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

void TdlgShipViewer::CreateTreeEditor() {
  auto* tree = qobject_cast<tShipTreeWidget*>(treeShip);
  const auto item = [](QMenu& menu, const char* name, const QString& caption) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  poptreeShip = new QMenu(this);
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

  connect(popNewmast, &QAction::triggered, this, &TdlgShipViewer::popNewmastClick);
  connect(popCourse, &QAction::triggered, this, &TdlgShipViewer::popNewCourseClick);
  connect(popSquaresail, &QAction::triggered, this, &TdlgShipViewer::popNewSquareSailClick);
  connect(popGaffsail, &QAction::triggered, this, &TdlgShipViewer::popNewGaffsailClick);
  connect(popLateenSail, &QAction::triggered, this, &TdlgShipViewer::popNewLateenSailClick);
  connect(popStaysail, &QAction::triggered, this, &TdlgShipViewer::popNewStaySailClick);
  connect(popJib, &QAction::triggered, this, &TdlgShipViewer::popNewJibSailClick);
  connect(popDelete, &QAction::triggered, this, &TdlgShipViewer::popDeleteClick);

  connect(tree, &tShipTreeWidget::MousePressed, this, &TdlgShipViewer::treeShipMouseDown);
  connect(tree, &tShipTreeWidget::DragStarted, this, [this] { DraggingSail = true; });
  connect(tree, &tShipTreeWidget::DragDropped, this, &TdlgShipViewer::treeShipMouseUp);
  connect(tree, &tShipTreeWidget::DragCancelled, this, [this] { DraggingSail = false; });
  connect(tree, &tShipTreeWidget::NodeEdited, this, &TdlgShipViewer::treeShipEdited);
  connect(tree, &tShipTreeWidget::DeletePressed, this, &TdlgShipViewer::popDeleteClick);
  connect(tree, &tShipTreeWidget::ContextMenuRequested, this, &TdlgShipViewer::PopupTreeMenu);
  connect(tree, &tShipTreeWidget::KeySelected, this, &TdlgShipViewer::ShowSelectedPanel);
}

void TdlgShipViewer::ShowSelectedPanel() {
  switch (NodeKind(treeShip->currentItem())) {
    case tTreeNodeKind::Ship: ShowPanel(grpShip); break;
    case tTreeNodeKind::Hull: ShowPanel(grpHull); break;
    case tTreeNodeKind::Rudder: ShowPanel(grpRudder); break;
    case tTreeNodeKind::Mast: ShowPanel(grpMast); break;
    case tTreeNodeKind::Sail: ShowPanel(grpSail); break;
    case tTreeNodeKind::None: break;
  }
}

void TdlgShipViewer::ShowTreeEdit(const QString& what) {
  ShipObject->BuildScene();
  ShipObject->UpdateParts();  // the new objects take the trims and the rudder angle again
  ShipObject->UpdatePose();
  RefreshOverlays();
  ShowSelectedPanel();
  RecordShipEdit(what);
}

void TdlgShipViewer::PopupTreeMenu(const QPoint& globalPos) {
  const tTreeNodeKind kind = NodeKind(treeShip->currentItem());
  if (kind != tTreeNodeKind::Ship && kind != tTreeNodeKind::Mast && kind != tTreeNodeKind::Sail) return;
  popNewmast->setEnabled(kind != tTreeNodeKind::Sail);
  popNewsail->menuAction()->setEnabled(kind == tTreeNodeKind::Mast);
  popDelete->setEnabled(kind != tTreeNodeKind::Ship);
  poptreeShip->popup(globalPos);
}

void TdlgShipViewer::treeShipMouseDown(Qt::MouseButton Button, const QPoint& Pos) {
  if (!treeShip->currentItem()) return;
  // The press has selected the node under the pointer, also a right press: its panel is shown.
  if (Button != Qt::LeftButton && Button != Qt::RightButton) return;
  ShowSelectedPanel();
  if (Button == Qt::RightButton) PopupTreeMenu(treeShip->viewport()->mapToGlobal(Pos));
}

void TdlgShipViewer::treeShipMouseUp(Qt::MouseButton Button, const QPoint& Pos) {
  (void)Button;
  if (!DraggingSail) return;
  DraggingSail = false;
  QTreeWidgetItem* dragged = treeShip->currentItem();
  QTreeWidgetItem* under = treeShip->viewport()->rect().contains(Pos) ? treeShip->itemAt(Pos) : nullptr;
  QTreeWidgetItem* target = DropTarget(dragged, under);
  if (!target)
    ShowSelectedPanel();
  else if (NodeSail(dragged))
    MoveSail(dragged, target);
  else
    MoveMast(dragged, target);
}

void TdlgShipViewer::treeShipEdited(QTreeWidgetItem* Node, const QString& S) {
  const tTreeNodeKind kind = NodeKind(Node);
  if (!ShipAttached() || (kind != tTreeNodeKind::Ship && kind != tTreeNodeKind::Mast && kind != tTreeNodeKind::Sail)) return;
  std::string& name = kind == tTreeNodeKind::Ship ? NodeObject(Node).Ship->Name : NodeObject(Node).Part->Name;
  if (S.trimmed().isEmpty()) return;  // a blank name is refused: the node keeps the old one
  const std::optional<std::string> stored = StoredName(S);
  if (!stored) {
    // Told once the editor has closed: a box opened while it commits would commit it again.
    QTimer::singleShot(0, this, [this, S] {
      mPrompter->ShowError(this, QStringLiteral("The name \"%1\" cannot be kept: a ship file holds names on one line, "
                                                "in the characters of the Windows-1252 code page.")
                                     .arg(ShownFileText(S, tFileTextPart::Whole)));
    });
    return;
  }
  if (*stored == name) return;
  name = *stored;
  Node->setText(0, FromWindows1252(name));
  FillManoeuvreLists();
  if (Node == treeShip->currentItem()) ShowSelectedPanel();  // its title is the name
  RecordShipEdit(QStringLiteral("Rename"));
}

void TdlgShipViewer::popNewmastClick() {
  QTreeWidgetItem* node = treeShip->currentItem();
  const tTreeNodeKind kind = NodeKind(node);
  if (!ShipAttached() || (kind != tTreeNodeKind::Ship && kind != tTreeNodeKind::Mast)) return;
  tMast* supporting = NodeMast(node);
  tMast& mast = Ship->AddMast(supporting);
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
  Ship->Rebuild();
  mastNode->setText(0, FromWindows1252(mast.Name));
  node->setExpanded(true);
  treeShip->setCurrentItem(mastNode);
  ShowTreeEdit(QStringLiteral("New mast"));
}

void TdlgShipViewer::popNewCourseClick() { AddNewSail(skCourse); }
void TdlgShipViewer::popNewSquareSailClick() { AddNewSail(skSquare); }
void TdlgShipViewer::popNewGaffsailClick() { AddNewSail(skGaff); }
void TdlgShipViewer::popNewLateenSailClick() { AddNewSail(skLateen); }
void TdlgShipViewer::popNewStaySailClick() { AddNewSail(skStay); }
void TdlgShipViewer::popNewJibSailClick() { AddNewSail(skJib); }

void TdlgShipViewer::AddNewSail(int Kind) {
  QTreeWidgetItem* mastNode = treeShip->currentItem();
  tMast* mast = NodeMast(mastNode);
  if (!ShipAttached() || !mast) return;
  const tNewSail& row = NewSailOf(Kind);
  tSail& sail = Ship->AddSail(Kind, *mast);
  const double length = mast->Length;
  sail.ReefCount = row.ReefCount;
  if (row.HeadWidth) sail.HeadWidth = *row.HeadWidth * length;
  sail.FootWidth = row.FootWidth * length;
  sail.Heights[0] = row.Height * length;
  const double along = static_cast<float>(row.AnchorHeight * length);
  sail.Anchor = mast->Foot + tVector{static_cast<float>(std::cos(mast->Angle) * along + row.Side * 0.75 * mast->Diameter),
                                     0.0f, static_cast<float>(std::sin(mast->Angle) * along), 0.0f};
  QTreeWidgetItem* sailNode = AddPartNode(*mastNode, sail, 0);
  Ship->Rebuild();
  sailNode->setText(0, FromWindows1252(sail.Name));
  FillManoeuvreLists();
  mastNode->setExpanded(true);
  treeShip->setCurrentItem(sailNode);
  ShowTreeEdit(QString::fromLatin1(row.Edit));
}

void TdlgShipViewer::popDeleteClick() {
  QTreeWidgetItem* node = treeShip->currentItem();
  tMast* mast = NodeMast(node);
  tSail* sail = NodeSail(node);
  if (!ShipAttached() || (!mast && !sail)) return;
  if (mast) {
    const tShip::tCarried carried = Ship->CarriedBy(*mast);
    QStringList what;
    if (carried.Masts > 0) what << Counted(carried.Masts, QStringLiteral("mast"), QStringLiteral("masts"));
    if (carried.Sails > 0) what << Counted(carried.Sails, QStringLiteral("sail"), QStringLiteral("sails"));
    if (!what.isEmpty() &&
        mPrompter->Confirm(this, QStringLiteral("Delete mast '%1' with %2 standing on it?")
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
  Ship->Rebuild();
  FillManoeuvreLists();
  ShowTreeEdit(what);
}

void TdlgShipViewer::DeleteMast(tMast* M) {
  if (!M) return;
  Ship->DeleteMast(*M);
  RemoveLostNodes(*treeShip, *Ship);
}

void TdlgShipViewer::DeleteSail(tSail* S) {
  if (!S) return;
  Ship->DeleteSail(*S);
  RemoveLostNodes(*treeShip, *Ship);
}

void TdlgShipViewer::MoveSail(QTreeWidgetItem* SailNode, QTreeWidgetItem* MastNode) {
  tSail* sail = NodeSail(SailNode);
  tMast* mast = NodeMast(MastNode);
  if (!sail || !mast) return;
  const bool rehung = Ship->MoveSail(*sail, *mast);
  MoveNode(*SailNode, *MastNode, 0);
  if (!rehung) {
    ShowSelectedPanel();
    return;
  }
  Ship->Rebuild();
  ShowTreeEdit(QStringLiteral("Move sail"));
}

void TdlgShipViewer::MoveMast(QTreeWidgetItem* MastNode, QTreeWidgetItem* TargetNode) {
  tMast* mast = NodeMast(MastNode);
  tMast* onto = NodeMast(TargetNode);
  const bool ontoShip = NodeKind(TargetNode) == tTreeNodeKind::Ship;
  if (!mast || (!onto && !ontoShip) || (onto && (onto == mast || StandsOn(*onto, *mast)))) return;
  // Dropped on what it stands on already, it keeps its place: only the node moves.
  const bool reseated = Ship->MoveMast(*mast, onto);
  MoveNode(*MastNode, *TargetNode, -1);
  if (!reseated) {
    ShowSelectedPanel();
    return;
  }
  Ship->Rebuild();
  ShowTreeEdit(QStringLiteral("Move mast"));
}
