"""Writes the cases of the sparse-export test: valid AUTOSAR 4.0 files with optional children of one
element taken out.

    sparse_cases.py SCHEMA PAIRS OUT

PAIRS lists "input<TAB>output" per line: schema-valid inputs and what the export wrote of each. The
element kinds are the tags the outputs hold, told apart by their CATEGORY and that of the nearest
element holding them that has one (the writers take another path per category). A child is optional
where the schema lets the element leave it out (minOccurs 0 on the child or on a sequence, choice or
group around it). For each kind and each optional child, the fullest instance of the kind among the
inputs that holds that child gives one case: its input with every child of that tag removed from that
instance. The fullest instance of each kind also gives one case with all its optional children
removed. Each case is a file OUT/case<N>.arxml; OUT/cases.tsv lists
"N<TAB>input<TAB>kind<TAB>where<TAB>removed tags" per case.
"""
import os
import sys
import xml.etree.ElementTree as ET

XS = '{http://www.w3.org/2001/XMLSchema}'
AR = 'http://autosar.org/schema/r4.0'


class Schema:
    def __init__(self, path):
        root = ET.parse(path).getroot()
        self.types = {t.get('name'): t for t in root.findall(XS + 'complexType')}
        self.groups = {g.get('name'): g for g in root.findall(XS + 'group')}
        self.top = {e.get('name'): local(e.get('type')) for e in root.findall(XS + 'element')}
        self.memo = {}

    def children(self, type_key):
        """tag -> (type key, optional) of the child elements of a type (a name or an anonymous node)."""
        key = type_key if isinstance(type_key, str) else id(type_key)
        if key not in self.memo:
            node = self.types.get(type_key) if isinstance(type_key, str) else type_key
            out = {}
            if node is not None:
                self.collect(node, False, out)
            self.memo[key] = out
        return self.memo[key]

    def collect(self, node, optional, out):
        for particle in node:
            if particle.tag == XS + 'annotation':
                continue
            opt = optional or particle.get('minOccurs') == '0'
            if particle.tag == XS + 'element':
                name = particle.get('name')
                anonymous = particle.find(XS + 'complexType')
                child_type = local(particle.get('type')) if particle.get('type') else anonymous
                # A tag declared twice in one type is optional only where both declarations are.
                if name in out:
                    opt = opt and out[name][1]
                out[name] = (child_type, opt)
            elif particle.tag == XS + 'group' and particle.get('ref'):
                self.collect(self.groups[local(particle.get('ref'))], opt, out)
            elif particle.tag in (XS + 'sequence', XS + 'choice', XS + 'complexContent', XS + 'extension',
                                  XS + 'restriction'):
                self.collect(particle, opt, out)


def local(name):
    return name.split(':')[-1] if name else name


def tag_of(element):
    return element.tag.split('}')[-1]


def written_tags(path):
    return {tag_of(e) for e in ET.parse(path).getroot().iter()}


def short_name(element):
    name = element.find('{%s}SHORT-NAME' % AR)
    return name.text.strip() if name is not None and name.text else None


def category_of(element):
    category = element.find('{%s}CATEGORY' % AR) if element is not None else None
    return '[%s]' % category.text.strip() if category is not None and category.text else ''


def holder_of(element, holder):
    """The nearest of the element and its holders that has a CATEGORY."""
    return element if category_of(element) else holder


def instances(schema, path):
    """(element, nearest holder with a CATEGORY, where, optional child tags present) for every element
    of the file that the schema knows, children before their parent."""
    root = ET.parse(path).getroot()
    found = []

    # `where`: the AUTOSAR path of the nearest named element, then the tags below it.
    def walk(element, type_key, path, below, holder):
        known = schema.children(type_key)
        present = []
        for child in element:
            tag = tag_of(child)
            if tag not in known:
                continue
            child_type, optional = known[tag]
            if optional and tag not in present:
                present.append(tag)
            name = short_name(child)
            if name:
                walk(child, child_type, path + '/' + name, '', holder_of(element, holder))
            else:
                walk(child, child_type, path, below + ' ' + tag, holder_of(element, holder))
        found.append((element, holder, (path or '/') + below, present))

    walk(root, schema.top['AUTOSAR'], '', '', None)
    return root, found


def main(schema_path, pairs_path, out_dir):
    ET.register_namespace('', AR)
    ET.register_namespace('xsi', 'http://www.w3.org/2001/XMLSchema-instance')
    schema = Schema(schema_path)
    pairs = [line.rstrip('\n').split('\t') for line in open(pairs_path, encoding='utf-8') if line.strip()]
    written = set()
    for _, output in pairs:
        written |= written_tags(output)

    # (kind, removed child or None for all) -> (fullness, input, element, kind, where, removed tags)
    best = {}
    files = {}
    for number, (source, _) in enumerate(pairs):
        root, found = instances(schema, source)
        files[source] = root
        for index, (element, holder, where, present) in enumerate(found):
            tag = tag_of(element)
            if tag not in written or element is root or not present:
                continue
            kind = tag + category_of(element) + (' in ' + category_of(holder) if category_of(holder) else '')
            choices = [(child, [child]) for child in present]
            if len(present) > 1:
                choices.append((None, present))
            for child, removed in choices:
                # The fullest instance; of equally full ones the first.
                score = (len(present), -number, -index)
                key = (kind, child)
                if key not in best or score > best[key][0]:
                    best[key] = (score, source, element, kind, where, removed)

    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, 'cases.tsv'), 'w', encoding='utf-8') as index_file:
        for number, key in enumerate(sorted(best, key=lambda k: (k[0], k[1] or ''))):
            _, source, element, kind, where, removed = best[key]
            root = files[source]
            taken = [(i, c) for i, c in enumerate(list(element)) if tag_of(c) in removed]
            for _, child in taken:
                element.remove(child)
            ET.ElementTree(root).write(os.path.join(out_dir, 'case%d.arxml' % number), encoding='UTF-8',
                                       xml_declaration=True)
            for i, child in taken:
                element.insert(i, child)
            index_file.write('%d\t%s\t%s\t%s\t%s\n' % (number, source, kind, where, ','.join(removed)))


if __name__ == '__main__':
    main(*sys.argv[1:4])
