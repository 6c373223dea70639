"""The block forms that build on one another.  A prime-factor stage may hold
a Rader block (c2c_pfa.py), and a Rader block's inner transform and halves
are prime-factor transforms or smaller Rader blocks (c2c_rader.py and its
networks), so the recursion runs through this table instead of an import
circle: c2c_rader enters its blocks here as it loads, and the forms below it
take them from here when they run.
"""
_FORMS = {}


def provide(fn):
    """Enters fn under its own name; returns it, so that it may decorate."""
    _FORMS[fn.__name__] = fn
    return fn


def form(name):
    """The form entered under name."""
    if name not in _FORMS:
        raise RuntimeError("block form %s asked for before c2c_rader entered it" % name)
    return _FORMS[name]
