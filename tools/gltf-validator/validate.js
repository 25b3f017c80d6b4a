// Validates glTF files with the Khronos validator: prints one line of counts per file and every
// error, warning and information message; exits 1 when any file has an error or a warning.
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function check(name) {
    const data = new Uint8Array(fs.readFileSync(name));
    const report = await validator.validateBytes(data, {
        uri: path.basename(name),
        maxIssues: 0,
        externalResourceFunction: () => Promise.reject(new Error('brevo writes no external resources')),
    });
    const issues = report.issues;
    console.log(`${name}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                `${issues.numInfos} infos, ${issues.numHints} hints`);
    for (const message of issues.messages) {
        console.log(`  ${message.code} (severity ${message.severity}) ${message.pointer || ''}: ${message.message}`);
    }
    return issues.numErrors === 0 && issues.numWarnings === 0;
}

(async () => {
    let passed = true;
    for (const name of process.argv.slice(2)) {
        try {
            passed = (await check(name)) && passed;
        } catch (error) {
            console.log(`${name}: not validated: ${error}`);
            passed = false;
        }
    }
    process.exit(passed ? 0 : 1);
})();
