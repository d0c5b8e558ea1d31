#!/usr/bin/python3
"""The OFX DTD's content models, for the tests that read answers beside onsgmls.

  ofx_dtd.py DTD children
      One line an element: its name, "aggregate" or "element", and the names
      its content model holds (inclusions too), sorted.
  ofx_dtd.py DTD generate SEED COUNT FOLDER NAMES
      COUNT statement answers made from the content models, written to
      FOLDER/answer-N.sgml (without the OFX header block). NAMES is a file of
      the names the generator may use beyond those the DTD requires, one a
      line. Element end tags are left out at random, as OFX allows; so are
      aggregates' end tags where the next tag is not one the open aggregate
      holds; values carry comments, marked sections and line breaks.
"""

import random
import re
import sys


def read_declarations(text):
    """The DTD's parameter entities expanded and its ELEMENT declarations."""
    text = re.sub(r"<!--.*?-->", " ", text, flags=re.S)
    entities = {}
    for name, value in re.findall(r'<!ENTITY\s+%\s+([\w.-]+)\s+"([^"]*)"\s*>', text):
        entities.setdefault(name, value)

    def expand(model):
        for _ in range(50):
            expanded = re.sub(r"%([\w.-]+);?", lambda m: entities.get(m.group(1), ""), model)
            if expanded == model:
                return model
            model = expanded
        raise ValueError("entities nest too deep")

    elements = {}
    for names, rest in re.findall(r"<!ELEMENT\s+(\([^)]*\)|[\w.-]+)\s+([^>]*)>", text):
        rest = re.sub(r"--.*?--", " ", expand(rest), flags=re.S)
        match = re.match(r"\s*([-oO])\s+([-oO])\s+(.*)", rest, flags=re.S)
        if not match:
            continue
        model = match.group(3).strip()
        inclusions = []
        found = re.search(r"\+\s*\(([^)]*)\)\s*$", model)
        if found:
            inclusions = re.findall(r"[\w.-]+", found.group(1))
            model = model[: found.start()].strip()
        for name in re.findall(r"[\w.-]+", names):
            elements[name] = (model, inclusions)
    return elements


def parse_model(model):
    """A content model as a tree: ("name", n), ("seq"|"or"|"and", [..]) with
    an occurrence of "", "?", "*" or "+"."""
    tokens = re.findall(r"#PCDATA|[\w.-]+|[(),|&?*+]", model)
    at = 0

    def group():
        nonlocal at
        if tokens[at] == "(":
            at += 1
            items = [group()]
            kind = "seq"
            while tokens[at] != ")":
                kind = {",": "seq", "|": "or", "&": "and"}[tokens[at]]
                at += 1
                items.append(group())
            at += 1
            node = [kind, items]
        else:
            node = ["name", tokens[at]]
            at += 1
        occurrence = ""
        if at < len(tokens) and tokens[at] in "?*+":
            occurrence = tokens[at]
            at += 1
        return (node[0], node[1], occurrence)

    return group()


def names_in(node):
    kind, value, _ = node
    if kind == "name":
        return [] if value == "#PCDATA" else [value]
    return [n for item in value for n in names_in(item)]


def is_aggregate(model):
    return "#PCDATA" not in model and model.strip() not in ("EMPTY", "CDATA", "RCDATA")


def print_children(elements):
    for name in sorted(elements):
        model, inclusions = elements[name]
        kind = "aggregate" if is_aggregate(model) else "element"
        children = sorted(set(names_in(parse_model(model)) + inclusions)) if kind == "aggregate" else []
        print(" ".join([name, kind] + children))


class Generator:
    """Answers made from the content models: a sign-on and one bank or card
    statement with a few transactions."""

    # What the statement's walk reads, and the aggregates on the way to it.
    WANTED = {
        "OFX": ["SIGNONMSGSRSV1", "BANKMSGSRSV1", "CREDITCARDMSGSRSV1"],
        "BANKMSGSRSV1": ["STMTTRNRS"],
        "CREDITCARDMSGSRSV1": ["CCSTMTTRNRS"],
        "SIGNONMSGSRSV1": ["SONRS"],
    }
    VALUES = {
        "CODE": ["0"], "SEVERITY": ["INFO"], "CURDEF": ["USD", "EUR", "CAD"],
        "TRNTYPE": ["DEBIT", "CREDIT", "CHECK", "POS"], "TRNAMT": ["-12.50", "7", "1000.01", "-0.99"],
        "DTPOSTED": ["20240105", "20240211120000"], "DTUSER": ["20240104"], "DTEND": ["20240229"],
        "DTSTART": ["20240101"], "DTSERVER": ["20240301083000"], "DTASOF": ["20240229"],
        "BALAMT": ["1234.56", "-3"], "CURRATE": ["1", "1.0"], "CURSYM": ["USD", "EUR"],
        "ACCTTYPE": ["CHECKING", "SAVINGS"], "LANGUAGE": ["ENG"], "CHECKNUM": ["1001", "77"],
    }
    # Optional in the DTD, always in the answers: what the walk compares.
    ALWAYS = {"STMTRS", "CCSTMTRS", "BANKTRANLIST", "STMTTRN", "LEDGERBAL"}
    WORDS = ["ONE", "COFFEE SHOP", "A & B", "RENT", "ACME", "X"]

    def __init__(self, elements, allowed, seed):
        self.elements = elements
        self.allowed = allowed
        self.random = random.Random(seed)
        self.fitid = 0
        self.tokens = []

    def value_of(self, name):
        if name == "FITID":
            self.fitid += 1
            return "F%d" % self.fitid
        choices = self.VALUES.get(name)
        if choices:
            return self.random.choice(choices)
        return self.random.choice(self.WORDS) + str(self.random.randrange(100))

    def decorated(self, value, is_text):
        """A value with SGML's markup in it that no reader keeps as text;
        a text (a name, a memo) may run onto the next line."""
        roll = self.random.random()
        if roll < 0.08 and len(value) > 1:
            cut = self.random.randrange(1, len(value))
            return (value[:cut] + "<!-- a note -->" + value[cut:]).replace("&", "&amp;")
        if roll < 0.14 and len(value) > 1:
            cut = self.random.randrange(1, len(value))
            return value[:cut].replace("&", "&amp;") + "<![ CDATA [" + value[cut:] + "]]>"
        if roll < 0.18 and len(value) > 1 and is_text:
            cut = self.random.randrange(1, len(value))
            return (value[:cut] + "\r\n" + value[cut:]).replace("&", "&amp;")
        return value.replace("&", "&amp;")

    def usable(self, node):
        """Whether a part of a model may be taken: all its names allowed."""
        return all(n in self.allowed for n in names_in(node))

    def emit_node(self, parent, node, depth):
        kind, value, occurrence = node
        always = kind == "name" and value in self.ALWAYS
        if occurrence in ("?", "*") and not always and (not self.usable(node) or self.random.random() < 0.5):
            return
        count = 1
        if occurrence in ("*", "+"):
            count = self.random.randint(1, 4 if "STMTTRN" in names_in(node) else 2)
        for _ in range(count):
            if kind == "name":
                self.emit_element(value, depth)
            elif kind == "or":
                wanted = self.WANTED.get(parent)
                options = [i for i in value if self.usable(i)] or value
                if wanted:
                    options = [i for i in options if set(names_in(i)) & set(wanted)] or options
                self.emit_node(parent, self.random.choice(options), depth)
            else:
                items = list(value)
                if kind == "and":
                    self.random.shuffle(items)
                for item in items:
                    self.emit_node(parent, item, depth)

    def emit_element(self, name, depth):
        model, _ = self.elements[name]
        if not is_aggregate(model):
            self.tokens.append(("start", name))
            is_text = name not in self.VALUES and name != "FITID"
            self.tokens.append(("data", self.decorated(self.value_of(name), is_text)))
            self.tokens.append(("end", name))
            return
        if depth > 12:
            raise RecursionError(name)
        self.tokens.append(("start", name))
        if name == "OFX":
            self.emit_element("SIGNONMSGSRSV1", depth + 1)
            self.emit_element(self.random.choice(["BANKMSGSRSV1", "CREDITCARDMSGSRSV1"]), depth + 1)
        elif name in self.WANTED:
            for child in self.WANTED[name][:1]:
                self.emit_element(child, depth + 1)
        else:
            self.emit_node(name, parse_model(model), depth + 1)
        self.tokens.append(("end", name))

    def answer(self):
        self.tokens = []
        self.emit_element("OFX", 0)
        return self.written()

    def holds(self, aggregate, name):
        model, inclusions = self.elements[aggregate]
        return name in names_in(parse_model(model)) or name in inclusions

    def written(self):
        """The tokens as text, with end tags left out where OFX allows."""
        out = []
        open_tags = []
        for index, (kind, value) in enumerate(self.tokens):
            if kind == "start":
                out.append("<%s>" % value)
                open_tags.append(value)
            elif kind == "data":
                out.append(value)
            else:
                open_tags.pop()
                following = next((v for k, v in self.tokens[index + 1:] if k != "data"), None)
                next_is_start = any(k == "start" and v == following for k, v in self.tokens[index + 1:index + 2])
                model, _ = self.elements[value]
                leave_out = self.random.random() < 0.5
                if value == "OFX":
                    # The library reads the root's end tag, as OFX has it.
                    leave_out = False
                elif is_aggregate(model):
                    # Left out only where the next start tag is not one the open aggregate holds.
                    leave_out = (self.random.random() < 0.3 and next_is_start and
                                 not self.holds(value, following) and
                                 any(self.holds(a, following) for a in open_tags))
                if not leave_out:
                    out.append("</%s>" % value)
                if self.random.random() < 0.3:
                    out.append("\r\n")
        return "".join(out) + "\r\n"


def generate(elements, seed, count, folder, names_file):
    with open(names_file) as names:
        allowed = {line.strip() for line in names if line.strip()}
    generator = Generator(elements, allowed, seed)
    for index in range(count):
        with open("%s/answer-%d.sgml" % (folder, index), "w", newline="") as out:
            out.write(generator.answer())


def main():
    with open(sys.argv[1], encoding="latin-1") as dtd:
        elements = read_declarations(dtd.read())
    if sys.argv[2] == "children":
        print_children(elements)
    elif sys.argv[2] == "generate":
        generate(elements, int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
