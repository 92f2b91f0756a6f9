#pragma once
// The ship tree's own keys, which tShipTreeWidget takes before the window's shortcuts while it
// has the focus (F2 is also the free camera's). Help > Keys and mouse lists this table.

#include <Qt>
#include <span>

struct tTreeKey {
  Qt::Key Key;
  const char* Text;            // what it does, as "Keys and mouse" says it
  bool WhileDragging = false;  // the tree's only while a mast or sail is dragged
};

std::span<const tTreeKey> ShipTreeKeys();
