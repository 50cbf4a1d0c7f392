#include "game/core/item.h"

CItem::CItem(float x, float y) : CMover(Game->ItemList.get(), x, y, -300) { Kind = KindItem; }
