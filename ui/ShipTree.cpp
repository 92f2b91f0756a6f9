/*
 * Mirrors a ship in a tree widget and keeps the two in step as parts are moved or removed. The
 * root node carries the ship's address and each node below it a part's address, and the lookups
 * turn these back into typed pointers. The nodes own nothing they point to, so the tree must be
 * cleared, or its lost nodes removed, before anything casts the address of a freed part. For a
 * drag, DropTarget decides which node may take the dragged one, and MoveNode moves a node without
 * losing its expansion or selection.
 */
#include "ShipTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <vector>

#include "Ship.h"
#include "Text1252.h"

namespace {

constexpr int ShipRole = Qt::UserRole;
constexpr int PartRole = Qt::UserRole + 1;

// Collects the node itself and everything expanded below it, parents before children.
void AddExpandedNodes(QTreeWidgetItem& node, std::vector<QTreeWidgetItem*>& expanded) {
  if (node.isExpanded()) expanded.push_back(&node);
  for (int i = 0; i < node.childCount(); ++i) AddExpandedNodes(*node.child(i), expanded);
}

QTreeWidgetItem* FindPartNodeBelow(QTreeWidgetItem& node, const tShipPart* part) {
  if (NodeObject(&node).Part == part) return &node;
  for (int i = 0; i < node.childCount(); ++i)
    if (QTreeWidgetItem* found = FindPartNodeBelow(*node.child(i), part)) return found;
  return nullptr;
}

}  // namespace

// A role that was never set reads back as a null pointer, so the root yields no part and a part's
// node yields no ship. A null node yields neither.
tShipNode NodeObject(const QTreeWidgetItem* node) {
  if (!node) return {};
  return {static_cast<tShip*>(node->data(0, ShipRole).value<void*>()),
          static_cast<tShipPart*>(node->data(0, PartRole).value<void*>())};
}

tTreeNodeKind NodeKind(const QTreeWidgetItem* node) {
  const tShipNode object = NodeObject(node);
  if (object.Ship) return tTreeNodeKind::Ship;
  if (dynamic_cast<const tSail*>(object.Part)) return tTreeNodeKind::Sail;
  if (dynamic_cast<const tMast*>(object.Part)) return tTreeNodeKind::Mast;
  if (dynamic_cast<const tHull*>(object.Part)) return tTreeNodeKind::Hull;
  if (dynamic_cast<const tRudder*>(object.Part)) return tTreeNodeKind::Rudder;
  return tTreeNodeKind::None;
}

tMast* NodeMast(const QTreeWidgetItem* node) { return dynamic_cast<tMast*>(NodeObject(node).Part); }

tSail* NodeSail(const QTreeWidgetItem* node) { return dynamic_cast<tSail*>(NodeObject(node).Part); }

// A negative index appends. The parent node takes ownership of the new one, while the part stays
// with the ship.
QTreeWidgetItem* AddPartNode(QTreeWidgetItem& parent, tShipPart& part, int index) {
  // The hull and rudder have fixed texts; a loaded ship does not even name them before its rebuild.
  const bool fixedText = dynamic_cast<const tHull*>(&part) || dynamic_cast<const tRudder*>(&part);
  const QString text = dynamic_cast<const tHull*>(&part)     ? QStringLiteral("Hull")
                       : dynamic_cast<const tRudder*>(&part) ? QStringLiteral("Rudder")
                                                             : FromWindows1252(part.Name);
  auto* node = new QTreeWidgetItem({text});
  node->setData(0, PartRole, QVariant::fromValue(static_cast<void*>(&part)));
  if (!fixedText) node->setFlags(node->flags() | Qt::ItemIsEditable);
  parent.insertChild(index < 0 ? parent.childCount() : index, node);
  return node;
}

QTreeWidgetItem* BuildShipTree(QTreeWidget& tree, tShip& ship) {
  auto* root = new QTreeWidgetItem(&tree, {FromWindows1252(ship.Name)});
  root->setData(0, ShipRole, QVariant::fromValue(static_cast<void*>(&ship)));
  root->setFlags(root->flags() | Qt::ItemIsEditable);

  QTreeWidgetItem* hullNode = ship.Hull ? AddPartNode(*root, *ship.Hull) : nullptr;
  // The rudder hangs below the hull, or directly below the root when the ship has no hull.
  if (ship.Rudder) AddPartNode(hullNode ? *hullNode : *root, *ship.Rudder);

  // Every mast goes directly under the root, also one that stands on another mast.
  for (const auto& mast : ship.Masts) {
    QTreeWidgetItem* mastNode = AddPartNode(*root, *mast);
    // Sails are matched to masts by address, so a sail whose mast is not in the ship's list gets
    // no node.
    for (const auto& sail : ship.Sails)
      if (sail->Mast == mast.get()) AddPartNode(*mastNode, *sail);
  }
  return root;
}

QTreeWidgetItem* FindPartNode(const QTreeWidget& tree, const tShipPart* part) {
  // The root carries no part, so a search for null would wrongly match it.
  if (!part) return nullptr;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found = FindPartNodeBelow(*tree.topLevelItem(i), part)) return found;
  return nullptr;
}

// The index counts the children left after the node is taken out: with A, B, C under one parent,
// moving A to index 2 gives B, C, A. A negative or too large index appends. The new parent must
// not be the node itself or lie below it.
void MoveNode(QTreeWidgetItem& node, QTreeWidgetItem& parent, int index) {
  QTreeWidget* tree = node.treeWidget();
  const bool current = tree && tree->currentItem() == &node;
  // The view keeps the expansion, not the nodes: taken out, they would come back collapsed.
  std::vector<QTreeWidgetItem*> expanded;
  AddExpandedNodes(node, expanded);

  QTreeWidgetItem* oldParent = node.parent();
  if (oldParent)
    oldParent->takeChild(oldParent->indexOfChild(&node));
  else if (tree)
    tree->takeTopLevelItem(tree->indexOfTopLevelItem(&node));
  parent.insertChild(index < 0 ? parent.childCount() : std::min(index, parent.childCount()), &node);

  for (QTreeWidgetItem* item : expanded) item->setExpanded(true);
  parent.setExpanded(true);
  if (current) tree->setCurrentItem(&node);
}

void RemoveLostNodes(QTreeWidget& tree, const tShip& ship) {
  // Only addresses are compared: what a lost node carried is freed.
  std::vector<const void*> parts = {ship.Hull.get(), ship.Rudder.get()};
  for (const auto& mast : ship.Masts) parts.push_back(mast.get());
  for (const auto& sail : ship.Sails) parts.push_back(sail.get());
  std::vector<QTreeWidgetItem*> lost;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    const void* part = (*it)->data(0, PartRole).value<void*>();
    // The root has no part and is kept. Lost nodes are gathered first and deleted afterwards,
    // because deleting one during the walk would pull it from under the iterator.
    if (part && std::find(parts.begin(), parts.end(), part) == parts.end()) lost.push_back(*it);
  }
  // Children before their parents: a node deleted with its parent must not be deleted again.
  for (auto node = lost.rbegin(); node != lost.rend(); ++node) delete *node;
}

// Returns the node that would take the dragged one, or null when the drop is not allowed. Sails go
// onto masts, masts onto the ship or another mast; the hull and rudder cannot be dragged.
QTreeWidgetItem* DropTarget(const QTreeWidgetItem* dragged, QTreeWidgetItem* under) {
  if (!dragged || !under || under == dragged) return nullptr;
  // A drop on a sail counts as a drop on its mast, so a mast dropped on one of its own sails ends
  // up as its own target and is refused below.
  QTreeWidgetItem* target = NodeSail(under) ? under->parent() : under;
  if (NodeSail(dragged)) return NodeMast(target) ? target : nullptr;
  const tMast* mast = NodeMast(dragged);
  if (!mast) return nullptr;
  if (NodeKind(target) == tTreeNodeKind::Ship) return target;
  const tMast* onto = NodeMast(target);
  // A mast may not stand on itself or on one that already stands on it, which would close a loop.
  if (!onto || onto == mast || StandsOn(*onto, *mast)) return nullptr;
  return target;
}
