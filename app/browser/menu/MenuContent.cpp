/*
 * Names the layer and installs the shared box layout.
 */
#include "MenuContent.h"

#include "MenuBoxLayoutManager.h"

MenuContent::MenuContent()
{
    name = QStringLiteral("content");
    layoutManager = MenuBoxLayoutManager::layoutManager();
}
