-- Gerado a partir do contrato do banco da planta do módulo R101 (session/PlantContract.cpp).
-- Não edite à mão: um teste compara este arquivo com o contrato que o preflight
-- (r101-host --check) verifica.

-- O papel ZELAN_USER, que o módulo habilita com SET ROLE e a senha das configurações de
-- implantação (R101_ROLE_PASSWORD ou database/rolePassword), com SELECT em cada objeto e
-- EXECUTE em cada rotina que o módulo usa. Rode no SQL*Plus como um usuário com CREATE ROLE e
-- GRANT ANY OBJECT PRIVILEGE (ou como dono dos esquemas). A senha é digitada, nunca gravada aqui:
-- de 1 a 30 bytes, sem aspas ("); a mesma vai para as configurações do módulo.

SET VERIFY OFF
ACCEPT senha_papel CHAR PROMPT 'Senha do papel ZELAN_USER: ' HIDE
ACCEPT usuario_modulo CHAR PROMPT 'Usuário do módulo (USER NAME das configurações): '

CREATE ROLE ZELAN_USER IDENTIFIED BY "&senha_papel";

GRANT SELECT ON ZELAN_PCP.LINHA_PRODUCAO TO ZELAN_USER;
GRANT SELECT ON ZELAN_FIS.EMPRESA TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.ORDEM_COMPRA_GADO TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.LOTE_ABATE TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.LOTE_ABATE_CURRAL TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.DESTINO_ABATE TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.REGISTRO_ABATE TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.HISTORICO_ANOMALIA TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.TIPIFICACAO_GADO TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.PARAMETROS TO ZELAN_USER;
GRANT SELECT ON ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE TO ZELAN_USER;

GRANT EXECUTE ON ZELAN.PKG_ZELAN TO ZELAN_USER;
GRANT EXECUTE ON ZELAN.SET_NLS_PARAMETERS TO ZELAN_USER;
GRANT EXECUTE ON ZELAN.PERMISSAO_EMPRESA TO ZELAN_USER;
GRANT EXECUTE ON ZELAN_PEC.PKG_HISTORICO_ANOMALIA_DIA TO ZELAN_USER;

-- O usuário do módulo recebe o papel, que não fica entre os seus papéis padrão: um papel
-- padrão é habilitado no log-in sem a senha, e o módulo o habilita com ela.
GRANT ZELAN_USER TO &usuario_modulo;
ALTER USER &usuario_modulo DEFAULT ROLE ALL EXCEPT ZELAN_USER;
