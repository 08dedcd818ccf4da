#!/usr/bin/env python3
"""Checks the MCP tool catalogue's schemas and example results with python3-jsonschema.

Usage: check-mcp-results.py DUMP RESULTS_DIR
DUMP is the file `velm_mcp_test_server --dump` writes: tool name -> {input, published,
output, descriptor}. RESULTS_DIR holds *.json files, each an object of tool name -> array of example
results. Every schema must pass the JSON Schema 2020-12 meta-schema; every example must
validate against its tool's output schema; and every example, changed in one place, must
fail: each member (at any depth) with a value of another type, each required member left
out. Exit status 0 when all holds, 1 otherwise, 77 when jsonschema is missing.
"""
import copy
import json
import os
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed")
    sys.exit(77)

Validator = jsonschema.Draft202012Validator


def other_type(value):
    """A value of a JSON type different from the value's own."""
    if isinstance(value, str) or value is None:
        return 12345
    return "changed"


def resolve(root, schema):
    while isinstance(schema, dict) and "$ref" in schema:
        name = schema["$ref"].split("/")[-1]
        schema = root["$defs"][name]
    return schema


def spelled(path):
    return "/".join(str(step) for step in path)


def mutations(root, schema, value, path):
    """Yields (description, path, kind) for every single change that the schema must refuse."""
    schema = resolve(root, schema)
    if not isinstance(schema, dict) or "oneOf" in schema or "anyOf" in schema:
        return
    if isinstance(value, dict) and isinstance(schema.get("properties"), dict):
        for name in schema.get("required", []):
            if name in value:
                yield (f"{spelled(path + [name])} left out", path + [name], "drop")
        for name, member in value.items():
            if name in schema["properties"]:
                yield (f"{spelled(path + [name])} as another type", path + [name], "type")
                yield from mutations(root, schema["properties"][name], member, path + [name])
    elif isinstance(value, list) and isinstance(schema.get("items"), dict):
        for index, element in enumerate(value):
            yield (f"{spelled(path + [index])} as another type", path + [index], "type")
            yield from mutations(root, schema["items"], element, path + [index])


def apply(value, path, kind):
    changed = copy.deepcopy(value)
    parent = changed
    for step in path[:-1]:
        parent = parent[step]
    if kind == "drop":
        del parent[path[-1]]
    else:
        parent[path[-1]] = other_type(parent[path[-1]])
    return changed


def main(dump_path, results_dir):
    with open(dump_path, encoding="utf-8") as handle:
        tools = json.load(handle)
    failures = 0
    for name, row in sorted(tools.items()):
        for part in ("input", "published", "output"):
            try:
                Validator.check_schema(row[part])
            except jsonschema.exceptions.SchemaError as error:
                failures += 1
                print(f"{name} {part} schema: {error.message}")
    examples = 0
    mutated = 0
    covered = set()
    for file_name in sorted(os.listdir(results_dir)):
        if not file_name.endswith(".json"):
            continue
        with open(os.path.join(results_dir, file_name), encoding="utf-8") as handle:
            results = json.load(handle)
        for name, values in results.items():
            if name not in tools:
                failures += 1
                print(f"{file_name}: {name} is no tool of the catalogue")
                continue
            covered.add(name)
            schema = tools[name]["output"]
            validator = Validator(schema)
            for number, value in enumerate(values):
                examples += 1
                errors = sorted(validator.iter_errors(value), key=lambda error: list(error.path))
                if errors:
                    failures += 1
                    print(f"{file_name}: {name} example {number}: {errors[0].message} at {list(errors[0].path)}")
                    continue
                for description, path, kind in mutations(schema, schema, value, []):
                    mutated += 1
                    if validator.is_valid(apply(value, path, kind)):
                        failures += 1
                        print(f"{file_name}: {name} example {number}: {description} still validates")
    missing = sorted(set(tools) - covered)
    print(f"{len(tools)} tools, {3 * len(tools)} schemas, {examples} examples, {mutated} changed examples, "
          f"{failures} failures")
    if missing:
        print(f"tools without an example result ({len(missing)}): {', '.join(missing)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
