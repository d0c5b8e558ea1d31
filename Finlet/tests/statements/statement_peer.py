"""Prints what python3-ofxparse reads from each OFX statement named.

For each file, a line "#FILE name", a line "FITID amount" for each of its
transactions, a line "#BALANCE amount" and a line "#STATUS 0", or only
"#STATUS 2" when ofxparse cannot read it. Exit status 3 when ofxparse is not
installed.
"""
import sys

try:
    import ofxparse
except ImportError:
    sys.exit(3)


def read(path):
    try:
        with open(path, "rb") as f:
            statement = ofxparse.OfxParser.parse(f).account.statement
    except Exception:  # ofxparse raises many kinds
        return 2
    for transaction in statement.transactions:
        print(transaction.id, transaction.amount)
    print("#BALANCE", getattr(statement, "balance", ""))
    return 0


if __name__ == "__main__":
    for name in sys.argv[1:]:
        print("#FILE " + name)
        print("#STATUS %d" % read(name))
