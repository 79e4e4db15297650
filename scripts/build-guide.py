#!/usr/bin/env python3
"""Builds the user guide (docs/handbuch/*.md) into HTML pages, one per chapter.

build-guide.py SOURCE_FOLDER TARGET_FOLDER

Needs python3-markdown (Debian). Links between chapters are written as "kapitel.md" in the
Markdown files, so that they also work when the files are read in the repository; they become
"kapitel.html". Pictures in SOURCE_FOLDER/bilder are copied along.
"""
import html
import pathlib
import re
import shutil
import sys

import markdown

# The chapters in their order; the program opens them by these names (the page of the shown tab).
CHAPTERS = [
    "index",
    "installation",
    "erste-regatta",
    "klassen-meldungen",
    "meldungen-import",
    "regattatag",
    "wertung",
    "gruppen-finale",
    "listen",
    "stammdaten",
    "stapelprogramm",
    "einstellungen",
    "aenderungsprotokoll",
    "nach-absturz",
]

STYLE = """
body { font-family: "Liberation Sans", Arial, sans-serif; margin: 0; color: #1b1b1b; line-height: 1.45; }
header { background: #1d5a96; color: white; padding: 0.6em 1.2em; }
header a { color: white; text-decoration: none; font-weight: bold; }
nav { padding: 0.4em 1.2em; background: #e8eef5; font-size: 0.95em; }
nav a { margin-right: 1.5em; }
main { max-width: 52em; padding: 0.5em 1.2em 2em 1.2em; }
h1 { color: #1d5a96; }
h2 { border-bottom: 1px solid #c8d4e2; padding-bottom: 0.15em; }
code, kbd { background: #f2f2f2; padding: 0 0.2em; }
pre { background: #f2f2f2; padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #c8d4e2; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
img { max-width: 100%; border: 1px solid #c8d4e2; }
.hinweis { background: #fff6d6; border-left: 4px solid #e0b000; padding: 0.4em 0.8em; }
"""


def title_of(text):
    match = re.search(r"^# (.+)$", text, re.MULTILINE)
    return match.group(1).strip() if match else "Luvora"


def page(title, body, prev_page, next_page):
    links = ['<a href="index.html">Inhalt</a>']
    if prev_page:
        links.append(f'<a href="{prev_page[0]}.html">&larr; {html.escape(prev_page[1])}</a>')
    if next_page:
        links.append(f'<a href="{next_page[0]}.html">{html.escape(next_page[1])} &rarr;</a>')
    nav = "<nav>" + "".join(links) + "</nav>"
    return (
        '<!DOCTYPE html>\n<html lang="de">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(title)} – Luvora-Handbuch</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
        '<header><a href="index.html">Luvora-Handbuch</a></header>\n'
        f"{nav}\n<main>\n{body}\n</main>\n{nav}\n</body>\n</html>\n"
    )


def main():
    source = pathlib.Path(sys.argv[1])
    target = pathlib.Path(sys.argv[2])
    target.mkdir(parents=True, exist_ok=True)
    texts = {}
    for name in CHAPTERS:
        path = source / f"{name}.md"
        if not path.is_file():
            sys.exit(f"build-guide: the chapter {path} is missing")
        texts[name] = path.read_text(encoding="utf-8")
    titles = {name: title_of(text) for name, text in texts.items()}
    for i, name in enumerate(CHAPTERS):
        text = texts[name]
        if name == "index":
            text += "\n\n## Kapitel\n\n" + "\n".join(
                f"{n}. [{titles[c]}]({c}.md)" for n, c in enumerate(CHAPTERS[1:], start=1)
            )
        body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc", "attr_list", "md_in_html"])
        body = re.sub(r'href="([a-z0-9-]+)\.md(#[^"]*)?"', lambda m: f'href="{m.group(1)}.html{m.group(2) or ""}"', body)
        prev_page = (CHAPTERS[i - 1], titles[CHAPTERS[i - 1]]) if i > 0 else None
        next_page = (CHAPTERS[i + 1], titles[CHAPTERS[i + 1]]) if i + 1 < len(CHAPTERS) else None
        (target / f"{name}.html").write_text(page(titles[name], body, prev_page, next_page), encoding="utf-8")
    pictures = source / "bilder"
    if pictures.is_dir():
        shutil.copytree(pictures, target / "bilder", dirs_exist_ok=True)


if __name__ == "__main__":
    main()
