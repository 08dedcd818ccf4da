#!/usr/bin/env bash
# Checks the include direction between the layout folders and between the concern folders
# of BaseCalss. Prints "file:line: message" for every offending include; exits 1 if any.
#   platform/    includes no foundation/ or anything above;
#   foundation/  includes no BaseCalss/ or anything above;
#   BaseCalss/   includes no controls/, views/, dialogs/, Main/, BaseMcp/ or QtWidgets;
#   a BaseCalss folder includes only the folders its line in BaseCalss/README.md allows,
#   plus the crossings listed there ("- `from/File.cpp` -> `to/Header.h`: why").
# Usage: scripts/check-layers.sh [ROOT]   (ROOT defaults to the checkout holding this script)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
include_re = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
above_platform = ('foundation/', 'BaseCalss/', 'server/', 'excel/', 'BaseMcp/', 'controls/',
                  'views/', 'dialogs/', 'Main/', 'BaseTestCase/')
above_foundation = above_platform[1:]
ui_folders = ('controls/', 'views/', 'dialogs/', 'Main/', 'BaseMcp/')
widgets_re = re.compile(r'^(QtWidgets/|Q(Widget|Dialog|MainWindow|Application|PushButton|Label|LineEdit|'
                        r'ComboBox|CheckBox|MessageBox|TreeView|TableView|ListView|Menu|MenuBar|'
                        r'ToolBar|StatusBar|Splitter|ScrollArea|ScrollBar|Layout|[HV]BoxLayout|'
                        r'GridLayout|FormLayout|Frame|GroupBox|TabWidget|ProgressBar|SpinBox|'
                        r'AbstractButton|Style|StyleOption|GraphicsView|HeaderView)\b)')

def sources(folder):
    base = os.path.join(root, folder)
    for dirpath, _, names in os.walk(base):
        for name in sorted(names):
            if name.endswith(('.h', '.hpp', '.cpp', '.cc')):
                yield os.path.join(dirpath, name)

def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = include_re.match(line)
            if m:
                yield number, m.group(1)

def rel(path):
    return os.path.relpath(path, root)

# The BaseCalss README: "| `folder/` | what it holds | `a/`, `b/` |" rows and crossing lines.
readme = os.path.join(root, 'BaseCalss', 'README.md')
allowed, crossings = {}, set()
row_re = re.compile(r'^\|\s*`(\w+)/`\s*\|[^|]*\|\s*(.*?)\s*\|\s*$')
crossing_re = re.compile(r'^-\s*`(\w+/[\w.]+)`\s*->\s*`(\w+/[\w.]+)`')
with open(readme, encoding='utf-8') as f:
    for line in f:
        m = row_re.match(line)
        if m:
            allowed[m.group(1)] = set(re.findall(r'`(\w+)/`', m.group(2)))
            continue
        m = crossing_re.match(line)
        if m:
            crossings.add((m.group(1), m.group(2)))

faults = []
def fault(path, number, message):
    faults.append(f'{rel(path)}:{number}: {message}')

for path in sources('platform'):
    for number, inc in includes(path):
        if inc.startswith(above_platform):
            fault(path, number, f'platform/ includes "{inc}" from a folder above it')

for path in sources('foundation'):
    for number, inc in includes(path):
        if inc.startswith(above_foundation):
            fault(path, number, f'foundation/ includes "{inc}" from a folder above it')

base = os.path.join(root, 'BaseCalss')
for path in sources('BaseCalss'):
    parts = os.path.relpath(path, base).split(os.sep)
    if len(parts) < 2:
        fault(path, 1, 'source file at the root of BaseCalss/: put it in its concern folder')
        continue
    folder, name = parts[0], parts[-1]
    if folder not in allowed:
        fault(path, 1, f'BaseCalss/{folder}/ has no row in BaseCalss/README.md')
        continue
    for number, inc in includes(path):
        if inc.startswith(ui_folders) or widgets_re.match(inc):
            fault(path, number, f'BaseCalss includes "{inc}" from the window side')
            continue
        if not inc.startswith('BaseCalss/'):
            continue
        target = inc[len('BaseCalss/'):].split('/')
        if len(target) < 2:
            fault(path, number, f'"{inc}" names no concern folder')
            continue
        if target[0] == folder or target[0] in allowed[folder]:
            continue
        if (f'{folder}/{name}', '/'.join(target)) in crossings:
            continue
        fault(path, number, f'BaseCalss/{folder}/ may not include "{inc}" '
                            f'(allowed: {", ".join(sorted(allowed[folder])) or "none"}; '
                            f'list a needed crossing in BaseCalss/README.md)')

for line in faults:
    print(line)
if faults:
    print(f'check-layers: {len(faults)} include(s) against the layering', file=sys.stderr)
    sys.exit(1)
print('check-layers: layering holds')
PY
