#!/usr/bin/env python3
"""The help as web pages, in a real browser: every page of both programs'
help folders opened in headless Chromium at a phone's width and a desktop's.

Each page shows its title and every paragraph of its topic; every link in the
help reaches a page of the same folder and an anchor on it; the contents page
links every topic; nothing is asked from outside the folder and nothing runs;
the text fits a phone's width without sideways scrolling and keeps a readable
line length on a desktop. A screenshot of each page at both widths is written
for a person to look at; no assertion reads them.

    help_pages_test.py BIN_DIR HELP_SOURCE_DIR SCREENSHOT_DIR
"""

import base64
import os
import re
import sys
import unittest
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import BrowserError, Chromium, find_chromium  # noqa: E402

# What each folder must hold: every page and the title it shows, written
# here and not read from the help compiler.
FOLDERS = {
    "VIMBREL-help": {
        "source": "vimbrel.help",
        "help_title": "Vimbrel Help",
        "pages": {
            "index.html": "Vimbrel Help Contents",
            "41000.html": "Welcome to Vimbrel",
            "41001.html": "Setting up a new menu",
            "41002.html": "Adding files to a menu",
            "41003.html": "Configuring a menu",
            "41004.html": "Preferences",
            "41005.html": "Icon properties",
            "41006.html": "Using a menu",
        },
    },
    "VLMIGRAT-help": {
        "source": "vlmigrat.help",
        "help_title": "Vimbrel Migrate Utility Help",
        "pages": {
            "index.html": "Migrate Utility Help Contents",
            "41000.html": "The Migrate Utility",
            "41001.html": "Icons from a group onto a menu",
            "41002.html": "A new menu from a whole group",
            "41003.html": "Pommick desktop icons onto a menu",
            "groups.html": "Where the groups come from",
        },
    },
}

# A phone held upright (CSS pixels, as a phone's browser lays pages out) and
# a desktop window.
WIDTHS = {
    "phone": {"width": 375, "height": 667, "deviceScaleFactor": 2, "mobile": True},
    "desktop": {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False},
}

# Readable text: at least this size on a phone, and lines no longer than this
# many ems on a desktop (about 90 characters).
SMALLEST_TEXT_PX = 14
LONGEST_LINE_EM = 45

# What the page shows and holds, read in the browser after its load.
FACTS_SCRIPT = r"""
(() => {
  const shown = e => {
    const r = e.getBoundingClientRect(), s = getComputedStyle(e);
    return r.width > 0 && r.height > 0 && s.visibility !== 'hidden' && s.display !== 'none';
  };
  const h1 = document.querySelector('h1');
  const paragraphs = [...document.querySelectorAll('p')];
  const em = e => parseFloat(getComputedStyle(e).fontSize);
  return {
    title: document.title,
    heading: h1 ? h1.textContent : null,
    headingShown: h1 ? shown(h1) && h1.getBoundingClientRect().top < innerHeight : false,
    text: document.body.innerText,
    ids: [...document.querySelectorAll('[id]')].map(e => e.id),
    links: [...document.querySelectorAll('a')].map(a => ({href: a.getAttribute('href'), url: a.href})),
    scripts: document.scripts.length,
    handlers: [...document.querySelectorAll('*')].flatMap(
        e => [...e.attributes].filter(a => /^on/i.test(a.name)).map(a => e.tagName + ' ' + a.name)),
    outside: [...document.querySelectorAll(
        '[src], link[href], object, embed, iframe, frame, base, meta[http-equiv]')]
        .map(e => e.outerHTML.slice(0, 120)),
    innerWidth: innerWidth,
    scrollWidth: document.documentElement.scrollWidth,
    smallestText: Math.min(...paragraphs.map(em)),
    longestLineEm: Math.max(0, ...paragraphs.map(p => p.getBoundingClientRect().width / em(p))),
  };
})()
"""


def topic_paragraphs(source_text):
    """Each topic's title and paragraphs, as a reader sees them: the help
    source's lines joined, links reduced to the words they show."""
    topics = []
    paragraph = []

    def end_paragraph():
        if paragraph and topics:
            words = " ".join(paragraph)
            words = re.sub(r"\[\[[^|\]]*\|([^\]]*)\]\]", r"\1", words)
            topics[-1]["paragraphs"].append(" ".join(words.split()))
        paragraph.clear()

    for line in source_text.splitlines():
        if line.startswith("#"):
            continue
        if line.startswith("topic "):
            end_paragraph()
            _, _name, _number, title = line.split(" ", 3)
            topics.append({"title": title, "paragraphs": []})
        elif line.startswith("help "):
            continue
        elif not line.strip():
            end_paragraph()
        else:
            paragraph.append(line.replace("\t", " ").strip())
    end_paragraph()
    return {t["title"]: t["paragraphs"] for t in topics}


def load_every_page(browser, bin_dir, screenshot_dir):
    """facts[folder][page][width]: what the browser showed, and the addresses
    each load asked for."""
    browser.page("Page.enable")
    browser.page("Network.enable")
    facts = {}
    for folder, expected in FOLDERS.items():
        directory = os.path.join(bin_dir, folder)
        facts[folder] = {}
        for page in sorted(expected["pages"]):
            facts[folder][page] = {}
            for width, metrics in WIDTHS.items():
                browser.page("Emulation.setDeviceMetricsOverride", **metrics)
                browser.take_events("Page.loadEventFired")
                browser.take_events("Network.requestWillBeSent")
                url = urllib.parse.urljoin("file:", urllib.request.pathname2url(os.path.join(directory, page)))
                answer = browser.page("Page.navigate", url=url)
                if answer.get("errorText"):
                    raise BrowserError("%s: %s" % (url, answer["errorText"]))
                browser.wait_event("Page.loadEventFired")
                seen = browser.evaluate(FACTS_SCRIPT)
                seen["requests"] = [e["params"]["request"]["url"]
                                    for e in browser.take_events("Network.requestWillBeSent")]
                facts[folder][page][width] = seen
                save_screenshot(browser, os.path.join(screenshot_dir, folder,
                                                      page.replace(".html", "") + "-" + width + ".png"))
    return facts


def save_screenshot(browser, path):
    size = browser.page("Page.getLayoutMetrics")["cssContentSize"]
    shot = browser.page("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                        clip={"x": 0, "y": 0, "width": size["width"], "height": size["height"],
                              "scale": 1})
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(base64.b64decode(shot["data"]))


class HelpPages(unittest.TestCase):
    bin_dir = source_dir = screenshot_dir = None
    facts = None

    @classmethod
    def setUpClass(cls):
        executable = find_chromium()
        if not executable:
            raise RuntimeError(
                "no Chromium on PATH (nor in VIMBREL_CHROMIUM): scripts/install-deps.sh installs it")
        browser = Chromium(executable)
        try:
            cls.facts = load_every_page(browser, cls.bin_dir, cls.screenshot_dir)
        finally:
            browser.close()

    def each_page(self):
        for folder, expected in FOLDERS.items():
            for page, title in expected["pages"].items():
                yield folder, expected, page, title

    def test_the_folders_hold_exactly_the_expected_pages(self):
        for folder, expected in FOLDERS.items():
            with self.subTest(folder=folder):
                found = sorted(os.listdir(os.path.join(self.bin_dir, folder)))
                self.assertEqual(found, sorted(expected["pages"]))

    def test_each_page_shows_its_title_and_every_paragraph(self):
        for folder, expected, page, title in self.each_page():
            with open(os.path.join(self.source_dir, expected["source"]), encoding="cp1252") as f:
                paragraphs = topic_paragraphs(f.read())
            for width, seen in self.facts[folder][page].items():
                with self.subTest(page=folder + "/" + page, width=width):
                    self.assertEqual(seen["title"], title + " - " + expected["help_title"])
                    self.assertEqual(seen["heading"], title)
                    self.assertTrue(seen["headingShown"], "the heading is not shown at the top")
                    shown = " ".join(seen["text"].split())
                    self.assertIn(title, paragraphs, "no topic of that title in the source")
                    self.assertGreaterEqual(len(paragraphs[title]), 1)
                    for paragraph in paragraphs[title]:
                        self.assertIn(paragraph, shown)

    def test_every_link_reaches_a_page_of_its_folder_and_its_anchor(self):
        for folder, expected, page, _ in self.each_page():
            directory = os.path.realpath(os.path.join(self.bin_dir, folder))
            seen = self.facts[folder][page]["desktop"]
            with self.subTest(page=folder + "/" + page):
                self.assertTrue(seen["links"], "the page links nowhere")
            for link in seen["links"]:
                with self.subTest(page=folder + "/" + page, link=link["href"]):
                    target = urllib.parse.urlsplit(link["url"])
                    self.assertEqual(target.scheme, "file")
                    path = os.path.realpath(urllib.request.url2pathname(target.path))
                    self.assertEqual(os.path.dirname(path), directory, "a link out of the help")
                    name = os.path.basename(path)
                    self.assertIn(name, expected["pages"], "a link to a page that is not there")
                    self.assertTrue(target.fragment, "a link without the topic's anchor")
                    self.assertIn(target.fragment, self.facts[folder][name]["desktop"]["ids"],
                                  "the anchor is not on the page")

    def test_the_contents_page_links_every_topic(self):
        for folder, expected in FOLDERS.items():
            with self.subTest(folder=folder):
                links = self.facts[folder]["index.html"]["desktop"]["links"]
                reached = {os.path.basename(urllib.parse.urlsplit(l["url"]).path) for l in links}
                self.assertEqual(reached, set(expected["pages"]) - {"index.html"})

    def test_nothing_is_asked_from_outside_and_nothing_runs(self):
        for folder, _, page, _ in self.each_page():
            directory = os.path.realpath(os.path.join(self.bin_dir, folder))
            for width, seen in self.facts[folder][page].items():
                with self.subTest(page=folder + "/" + page, width=width):
                    self.assertEqual(seen["scripts"], 0)
                    self.assertEqual(seen["handlers"], [])
                    self.assertEqual(seen["outside"], [])
                    self.assertTrue(seen["requests"], "the load was not seen")
                    for url in seen["requests"]:
                        target = urllib.parse.urlsplit(url)
                        self.assertEqual(target.scheme, "file", url)
                        path = os.path.realpath(urllib.request.url2pathname(target.path))
                        self.assertEqual(os.path.dirname(path), directory, url)

    def test_the_text_reads_well_at_a_phones_width_and_a_desktops(self):
        for folder, _, page, _ in self.each_page():
            phone = self.facts[folder][page]["phone"]
            desktop = self.facts[folder][page]["desktop"]
            with self.subTest(page=folder + "/" + page):
                # Laid out for the phone's own width, not shrunk from a desktop's.
                self.assertEqual(phone["innerWidth"], WIDTHS["phone"]["width"])
                self.assertLessEqual(phone["scrollWidth"], phone["innerWidth"], "sideways scrolling")
                self.assertGreaterEqual(phone["smallestText"], SMALLEST_TEXT_PX)
                self.assertLessEqual(desktop["scrollWidth"], desktop["innerWidth"])
                self.assertLessEqual(desktop["longestLineEm"], LONGEST_LINE_EM, "lines too long")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    HelpPages.bin_dir, HelpPages.source_dir, HelpPages.screenshot_dir = (
        os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1], verbosity=2)
