#!/usr/bin/env python3
"""Independent check of the MCP schemas and validator against python3-jsonschema.

Reads the file written by the Mcp suite's cross-check: every schema must pass the JSON Schema
2020-12 meta-schema, and for every generated case jsonschema must agree with the verdict of
our validator. Exit status 0 when all agree, 1 on any disagreement, 77 when jsonschema is
missing.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed")
    sys.exit(77)


def main(path):
    with open(path, encoding="utf-8") as handle:
        data = json.load(handle)
    failures = 0
    validator_class = jsonschema.Draft202012Validator
    for name, schema in data["schemas"].items():
        try:
            validator_class.check_schema(schema)
        except jsonschema.exceptions.SchemaError as error:
            failures += 1
            print(f"schema {name}: {error.message}")
    validators = {name: validator_class(schema) for name, schema in data["schemas"].items()}
    for case in data["cases"]:
        valid = validators[case["schema"]].is_valid(case["value"])
        if valid != case["valid"]:
            failures += 1
            print(f"case {case['schema']}: jsonschema says {valid}, ours {case['valid']}, "
                  f"value {json.dumps(case['value'])[:300]}, our message: {case.get('message', '')}")
    print(f"{len(data['schemas'])} schemas, {len(data['cases'])} cases, {failures} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
