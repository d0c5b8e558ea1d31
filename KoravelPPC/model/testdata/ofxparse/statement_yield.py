"""Prints what python3-ofxparse reads from OFX statements, one transaction a line.

For each file named, a line "#FILE name", then its transactions' lines and a
line "#STATUS 0", or "#STATUS 2" when ofxparse cannot read it. Fields, separated by tabs: FITID, amount, the instant of DTUSER (else
DTPOSTED) in UTC as YYYYMMDDHHMMSS (the fraction of a second dropped), payee,
memo, check number; in code page 1252, as the program keeps texts. Tabs and
line breaks inside a text become blanks. Exit status 3 when ofxparse is not
installed.
"""
import sys

try:
    import ofxparse
except ImportError:
    sys.exit(3)


def text(value):
    if value is None:
        return ""
    return str(value).replace("\t", " ").replace("\r", " ").replace("\n", " ")


def write(line):
    sys.stdout.buffer.write((line + "\n").encode("cp1252", "replace"))


def read(path):
    try:
        with open(path, "rb") as f:
            ofx = ofxparse.OfxParser.parse(f)
    except Exception:  # ofxparse raises many kinds
        return 2
    for transaction in ofx.account.statement.transactions:
        when = transaction.user_date or transaction.date
        fields = [transaction.id, transaction.amount, when.strftime("%Y%m%d%H%M%S"),
                  transaction.payee, transaction.memo, transaction.checknum]
        write("\t".join(text(f) for f in fields))
    return 0


if __name__ == "__main__":
    for name in sys.argv[1:]:
        write("#FILE " + name)
        write("#STATUS %d" % read(name))
