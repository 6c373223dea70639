"""The engine's twiddle codelets, one description per radix.

A radix's butterfly is the no-twiddle description of its size in
engine_notw_sizes.py (the same operations in the same association, so a
twiddle codelet on row 0 gives the no-twiddle codelet's bits); what a
twiddle radix adds is where its slots come from.  The radices 6, 9, 13, 15,
25, 32 and 64 keep two equal copies of their table, and every member reads
each slot from a fixed copy: the slots of GROUP from the copy that its
family's digit names (1 first, 2 second), all other slots from the other
copy.  Digits run over the families in FAMILIES order, per direction.
"""

FAMILIES = ("ip_loop_a", "ip_row_a", "oop_loop_a", "oop_row_a", "ip_loop_b", "ip_row_b", "oop_loop_b", "oop_row_b")

RADICES = (2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 25, 32, 64)

# radix -> (GROUP, forward digits, backward digits)
TWO_COPIES = {
    6: ((3,), "22212122", "22221212"),
    9: ((1, 2), "21222221", "11211121"),
    13: ((1, 5, 8, 12), "21121111", "11112112"),
    15: ((3, 6, 9, 12), "12122112", "12221221"),
    25: ((1, 2, 3, 4), "12211212", "21211222"),
    32: (tuple(range(4, 32, 4)), "11211222", "21211112"),
    64: (tuple(range(4, 64, 4)), "22122211", "12111211"),
}


def second_copy_mask(radix, family, backward):
    """Bit k set when slot k of the family's member is read from the second copy."""
    if radix not in TWO_COPIES:
        return 0
    group, fwd, bwd = TWO_COPIES[radix]
    group_second = (bwd if backward else fwd)[FAMILIES.index(family)] == "2"
    mask = 0
    for k in range(1, radix):
        if (k in group) == group_second:
            mask |= 1 << k
    return mask
