# vellicor_menu.py MENU ICON_FOLDER
# Lays out the desktop's application menu from the menu file MENU (freedesktop's desktop-menu
# format) over the applications of $XDG_DATA_DIRS and expects Vellicor in it, with an icon
# that the hicolor theme finds under ICON_FOLDER. Prints where it is; exits non-zero otherwise.
import sys
import xdg.IconTheme
import xdg.Menu

menu = xdg.Menu.parse(sys.argv[1])

def entries(menu, path):
    for entry in menu.getEntries():
        if isinstance(entry, xdg.Menu.Menu):
            yield from entries(entry, path + [entry.getName()])
        elif isinstance(entry, xdg.Menu.MenuEntry):
            yield "/".join(path), entry

found = [(path, e) for path, e in entries(menu, []) if e.DesktopFileID == "vellicor.desktop"]
if not found:
    sys.exit("not in the menu")
path, entry = found[0]
icon = xdg.IconTheme.getIconPath(entry.DesktopEntry.getIcon(), 48, theme="hicolor")
print(f"{path}: {entry.DesktopEntry.getName()}, icon {icon}")
if not icon or not icon.startswith(sys.argv[2]):
    sys.exit("the icon is not the package's")
