#include "ShipTree.h"

#include <QTreeWidget>

#include "Ship.h"
#include "Text1252.h"

namespace {

constexpr int ShipRole = Qt::UserRole;
constexpr int PartRole = Qt::UserRole + 1;

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, tShipPart* part) {
  auto* node = new QTreeWidgetItem(parent, {text});
  node->setData(0, PartRole, QVariant::fromValue(static_cast<void*>(part)));
  return node;
}

}  // namespace

tShipNode NodeObject(const QTreeWidgetItem* node) {
  if (!node) return {};
  return {static_cast<tShip*>(node->data(0, ShipRole).value<void*>()),
          static_cast<tShipPart*>(node->data(0, PartRole).value<void*>())};
}

QTreeWidgetItem* BuildShipTree(QTreeWidget& tree, tShip& ship) {
  auto* root = new QTreeWidgetItem(&tree, {FromWindows1252(ship.Name)});
  root->setData(0, ShipRole, QVariant::fromValue(static_cast<void*>(&ship)));

  QTreeWidgetItem* hullNode = ship.Hull ? AddNode(root, QStringLiteral("Hull"), ship.Hull.get()) : nullptr;
  if (ship.Rudder) AddNode(hullNode ? hullNode : root, QStringLiteral("Rudder"), ship.Rudder.get());

  // Every mast goes directly under the root, also one that stands on another mast.
  for (const auto& mast : ship.Masts) {
    QTreeWidgetItem* mastNode = AddNode(root, FromWindows1252(mast->Name), mast.get());
    for (const auto& sail : ship.Sails)
      if (sail->Mast == mast.get()) AddNode(mastNode, FromWindows1252(sail->Name), sail.get());
  }
  return root;
}
